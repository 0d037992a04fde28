#pragma once

// Internal to the printed slips (varno_boleto): the file TBolTitulo::GerarPDF writes.

#include <QDateTime>
#include <QString>

namespace boleto {

class TBolTitulo;

// Takes the name of a title's slip file in the temporary folder: "Tit", nosso número, document number,
// the digits of `momento` to the millisecond, ".pdf". The name is taken by creating the file
// exclusively; should another slip have it already (another process, the same title in the same
// millisecond), "-2", "-3", ... go before the extension, so that no slip overwrites another. Raises
// boleto::Error when the file cannot be created.
QString reserveSlipFile(const TBolTitulo& titulo, const QDateTime& momento);

} // namespace boleto
