/*
 * Shared guards: each require check throws Error when its input is empty and returns otherwise.
 */
#include "boleto/cnab/batch_checks.h"

#include "boleto/engine/errors.h"
#include "boleto/engine/formatting.h"

namespace boleto::cnab {

void requireTitles(const TBolCobranca& cobranca) {
    if (cobranca.Titulos.empty())
        throw Error("Não há títulos para gerar arquivo remessa. A coleção de títulos está vazia");
}

bool belongsToBank(const TBolTitulo& titulo, std::string_view codigoBanco) {
    // The bank code is padded to three characters before an exact comparison, so codigoBanco must
    // arrive padded.
    return zeroPadded(titulo.Cedente.ContaBancaria.Banco.Codigo(), 3) == codigoBanco;
}

void requireLines(const std::vector<std::string>& linhas) {
    if (linhas.empty())
        throw Error("O retorno está vazio. Não há dados para processar");
}

} // namespace boleto::cnab
