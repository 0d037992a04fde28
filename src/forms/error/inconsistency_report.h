#pragma once

// Internal to the error window (varno_forms_error).

#include <QString>

namespace bands {
class Report;
}

namespace varno {

// The printed list of accounting inconsistencies, "Relação Inconsistências Contabilização": A4
// upright, margins of 6.35 mm (19.05 mm at the bottom); a page header with the title, the company
// and the period; one detail row per inconsistency whose error description prints whole, the row
// growing downwards with it; a page footer with the product line, the print date and the page.
namespace inconsistency_report {

// The header texts the window writes before each print.
inline const QString EmpresaField = QStringLiteral("ppEmpresaContabil");
inline const QString PeriodoField = QStringLiteral("ppPeriodoContabil");

// Lays the bands out in `report`, fed by rows with the fields CODIGO_EMPRESA, DATA, CHAVE, ESPECIE,
// DOCUMENTO and DESCRICAO_ERRO.
void build(bands::Report& report);

} // namespace inconsistency_report

} // namespace varno
