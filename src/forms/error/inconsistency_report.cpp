/*
 * Lays out the inconsistency report on an A4 portrait page in millimetres: a page header with the
 * title, company and period lines and the column headings, a detail band with one text per column
 * of each row, and a footer with the print date and page number. Headings and details share the
 * Column positions, so each heading sits over its values.
 */
#include "forms/error/inconsistency_report.h"

#include "forms/base/layout_builder.h"
#include "platform/bands/report.h"

namespace varno::inconsistency_report {

namespace {

// Left edge and width of each column, in millimetres from the left margin.
struct Column {
    double left;
    double width;
};
// Columns are separated by gaps of 2 to 3 mm: Empresa ends at 14 and Data starts at 17, Especie
// ends at 82 and Documento starts at 84.
constexpr Column Empresa{0, 14};
constexpr Column Data{17, 18};
constexpr Column Chave{37, 16};
constexpr Column Especie{56, 26};
constexpr Column Documento{84, 30};
constexpr Column Descricao{116, 81.3};
// 116 + 81.3 = 197.3 mm, which equals 210 - 2 x 6.35, the A4 width less the left and right
// margins.
constexpr double PageWidth = Descricao.left + Descricao.width; // between the margins of A4

void buildPageHeader(bands::Band& band) {
    LayoutBuilder layout(band);
    const bands::FontSpec text = LayoutBuilder::font(8);
    const bands::FontSpec heading = LayoutBuilder::font(8, true);
    // The title spans the full width and is right-aligned, so it ends at the right margin.
    layout.label(QStringLiteral("ppTitulo"), 0, 0, PageWidth,
                 QString::fromUtf8("Relação Inconsistências Contabilização"), LayoutBuilder::font(12, true),
                 bands::Align::Right);
    layout.rule(QStringLiteral("ppLinhaTitulo"), 0, 6.5, PageWidth);
    layout.label(QStringLiteral("ppRotuloEmpresa"), 0, 8, 16, QStringLiteral("Empresa:"), heading);
    // The company and period values start at 17, run to the right edge and are created with empty
    // text.
    layout.label(EmpresaField, 17, 8, PageWidth - 17, QString(), text);
    layout.label(QStringLiteral("ppRotuloPeriodo"), 0, 12, 16, QString::fromUtf8("Período:"), heading);
    layout.label(PeriodoField, 17, 12, PageWidth - 17, QString(), LayoutBuilder::font(8, false, true));
    layout.rule(QStringLiteral("ppLinhaCabecalho1"), 0, 16.5, PageWidth);
    // Headings sit at 17.3, between the rules at 16.5 and 21.5, and take the alignment of their
    // column's values: right for Empresa and Chave.
    layout.label(QStringLiteral("ppCabEmpresa"), Empresa.left, 17.3, Empresa.width, QStringLiteral("Empresa"),
                 heading, bands::Align::Right);
    layout.label(QStringLiteral("ppCabData"), Data.left, 17.3, Data.width, QStringLiteral("Data"), heading);
    layout.label(QStringLiteral("ppCabChave"), Chave.left, 17.3, Chave.width, QStringLiteral("Chave"),
                 heading, bands::Align::Right);
    layout.label(QStringLiteral("ppCabEspecie"), Especie.left, 17.3, Especie.width,
                 QString::fromUtf8("Espécie"), heading);
    layout.label(QStringLiteral("ppCabDocumento"), Documento.left, 17.3, Documento.width,
                 QStringLiteral("Documento"), heading);
    layout.label(QStringLiteral("ppCabDescricao"), Descricao.left, 17.3, Descricao.width,
                 QString::fromUtf8("Descrição"), heading);
    layout.rule(QStringLiteral("ppLinhaCabecalho2"), 0, 21.5, PageWidth);
    // 23 mm leaves room below the last rule at 21.5.
    band.setHeight(23);
}

void buildDetail(bands::Band& band) {
    LayoutBuilder layout(band);
    const bands::FontSpec text = LayoutBuilder::font(8);
    layout.text(QStringLiteral("ppCODIGO_EMPRESA"), Empresa.left, 0, Empresa.width,
                QStringLiteral("CODIGO_EMPRESA"), text, bands::Align::Right);
    layout.text(QStringLiteral("ppDATA"), Data.left, 0, Data.width, QStringLiteral("DATA"), text);
    layout.text(QStringLiteral("ppCHAVE"), Chave.left, 0, Chave.width, QStringLiteral("CHAVE"), text,
                bands::Align::Right);
    layout.text(QStringLiteral("ppESPECIE"), Especie.left, 0, Especie.width, QStringLiteral("ESPECIE"), text);
    layout.text(QStringLiteral("ppDOCUMENTO"), Documento.left, 0, Documento.width,
                QStringLiteral("DOCUMENTO"), text);
    // The whole description, as many lines as it needs: the band grows with it.
    layout
        .text(QStringLiteral("ppDESCRICAO_ERRO"), Descricao.left, 0, Descricao.width,
              QStringLiteral("DESCRICAO_ERRO"), text)
        .setWordWrap(true);
    // 4.5 mm is the band's height when the description fits on one line.
    band.setHeight(4.5);
}

void buildPageFooter(bands::Band& band) {
    LayoutBuilder layout(band);
    const bands::FontSpec text = LayoutBuilder::font(7);
    layout.rule(QStringLiteral("ppLinhaRodape"), 0, 0, PageWidth);
    layout.label(QStringLiteral("ppVarno"), 0, 1, 80, QStringLiteral("Varno - Sistemas Corporativos - RB"),
                 text);
    layout.label(QStringLiteral("ppRotuloEmissao"), 110, 1, 13, QString::fromUtf8("Emissão:"), text);
    // The emission label runs from 110 to 123 and the date starts just after it at 124; likewise
    // Pag. runs from 170 to 179 and the page number from 180 to the right edge, 17.3 mm wide.
    layout.systemVariable(QStringLiteral("ppDataEmissao"), 124, 1, 20, bands::SystemVariable::Kind::PrintDate,
                          text);
    layout.label(QStringLiteral("ppRotuloPagina"), 170, 1, 9, QStringLiteral("Pag.:"), text);
    layout.systemVariable(QStringLiteral("ppPagina"), 180, 1, PageWidth - 180,
                          bands::SystemVariable::Kind::PageNumber, text);
    band.setHeight(5);
}

} // namespace

void build(bands::Report& report) {
    bands::PageSetup& page = report.pageSetup();
    page.paper = QSizeF(210, 297);
    page.orientation = QPageLayout::Portrait;
    // The bottom margin, 19.05 mm, is three times the others, 6.35 mm.
    page.margins = QMarginsF(6.35, 6.35, 6.35, 19.05);
    buildPageHeader(report.pageHeader());
    buildDetail(report.detail());
    buildPageFooter(report.pageFooter());
}

} // namespace varno::inconsistency_report
