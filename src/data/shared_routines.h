#pragma once

#include "platform/db/variant.h"

#include <QImage>

#include <cstdint>
#include <memory>
#include <string>

namespace varno {

// The questions many windows ask the database. Each routine runs one statement in a query
// of its own on the connection "Data_Base" and frees it, also on failure.

// Company name in capitals (accented letters too), "<Todas>" for a code of 0 or less,
// an empty text for an unknown company.
std::string NomeEmpresa(double codigo);

// The current company's logo; nothing when there is none or it cannot be read.
std::unique_ptr<QImage> LogotipoEmpresa();

// The database user of the session.
std::string UsuarioBanco();

// The first column of the first row of "SELECT campo FROM tabela WHERE campoChave = :1"
// (and "AND (condicao)" when given), with the key bound as text; null when nothing is found.
// Table, column and condition are program constants: only the key comes from the user.
db::Variant BuscaValor(const std::string& tabela, const std::string& campo, const std::string& campoChave,
                       const std::string& condicao, const db::Variant& valorChave);

// The session's current company as a 32-bit integer; 0 when the session has none.
db::Variant EmpresaAtual();

// The server's date and time, in days.
double DataHoraServidor();

// The temporary key list: empty a list, then add its values one by one.
void ApagaClausulaIn(std::int32_t chave);
void InsereClausulaIn(std::int32_t chave, const db::Variant& valor);

} // namespace varno
