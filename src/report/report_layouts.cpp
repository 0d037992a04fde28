/*
 * Builds the two band layouts of the bank movement report, a portrait one and a landscape one, by
 * placing named elements through LayoutBuilder at fixed millimetre positions. Each build function
 * sets up the page, fills the page header with the logo, the title, the filter captions, the
 * origin check marks and the column captions, then adds three group levels keyed on query fields:
 * financial group, accounting account and cost object. After that it lays out the detail line, the
 * group footers with their debit and credit sums and a balance, the summary and the page footer.
 * The helpers in the anonymous namespace take element names and x positions as arguments, so both
 * layouts share the drawing code while each keeps its own element names. The landscape layout
 * hides the accounting account level and prints the account on each detail line instead.
 */
#include "report/report_layouts.h"

#include "forms/base/layout_builder.h"

namespace varno {

namespace {

using bands::Align;
using Kind = bands::SystemVariable::Kind;

// Silver fills the financial group bars and LightGrey fills the accounting account bars, in both
// header and footer.
const QColor Silver(192, 192, 192);
const QColor LightGrey(230, 230, 230);

// These fonts are shared by both layouts; judging by the calls, the second argument of font()
// turns on bold and the third turns on italic.
const auto F7 = LayoutBuilder::font(7);
const auto F8 = LayoutBuilder::font(8);
const auto F8Italic = LayoutBuilder::font(8, false, true);
const auto F9 = LayoutBuilder::font(9);
const auto F9Bold = LayoutBuilder::font(9, true);
const auto F10 = LayoutBuilder::font(10);
const auto F10Bold = LayoutBuilder::font(10, true);
const auto F14Bold = LayoutBuilder::font(14, true);

// Both layouts use the same 210 × 297 paper and differ only in orientation, so the usable width is
// the paper edge minus the left and right margins.
void setUpPage(bands::Report& report, QPageLayout::Orientation orientation) {
    report.setDocumentName(QStringLiteral("Relatório"));
    report.pageSetup().paper = QSizeF(210, 297);
    report.pageSetup().orientation = orientation;
    report.pageSetup().margins = QMarginsF(8.00, 6.35, 6.35, 6.35); // left, top, right, bottom
}

// The origin check marks of the header with their captions, 4.5 mm to the right of each mark.
struct OriginMark {
    const char* mark;
    const char* caption;
    double left;
};

// Each mark and its caption share the line at 16.4; the caption's name is the mark's name with
// "Caption" appended, e.g. ppBancario gives ppBancarioCaption. The array parameter fixes the count
// at five when the code compiles.
void addOriginMarks(LayoutBuilder& header, const OriginMark (&marks)[5]) {
    for (const OriginMark& origin : marks) {
        header.checkMark(QString::fromLatin1(origin.mark), origin.left, 16.4);
        header.label(QString::fromLatin1(origin.mark) + QStringLiteral("Caption"), origin.left + 4.5, 16.4,
                     22, QString::fromUtf8(origin.caption), F8Italic);
    }
}

struct Caption {
    const char* name;
    const char* text;
    double left;
    double width; // right-aligned when given
};

// All column captions sit at 32.0, between the rules at 31.5 and 36.0. A caption with no width
// gets 20 and aligns left; one with a width aligns right and ends at left + width, e.g. Débito
// ends at 129.4 + 11.9 = 141.3.
void addCaptions(LayoutBuilder& header, std::initializer_list<Caption> captions) {
    for (const Caption& caption : captions)
        header.label(QString::fromLatin1(caption.name), caption.left, 32.0,
                     caption.width > 0 ? caption.width : 20, QString::fromUtf8(caption.text), F8,
                     caption.width > 0 ? Align::Right : Align::Left);
}

// Holds the element names and x positions that differ between the two layouts; even the issue
// caption differs, "Emissão" in portrait and "Emissão:" in landscape.
struct PageFooterPlace {
    const char* rule;
    const char* program;
    const char* user;
    const char* issued;
    const char* issuedText;
    double issuedLeft;
    double dateLeft;
    double pageLeft;
};

// The footer is 5.3 high, with a rule across the full width at the top and every element at 0.8.
// The program and user labels keep the same x in both layouts, while the issue caption, date and
// page number move with `place`.
void addPageFooter(bands::Report& report, double width, const PageFooterPlace& place) {
    bands::Band& band = report.pageFooter();
    band.setHeight(5.3);
    LayoutBuilder footer(band);
    footer.rule(QString::fromLatin1(place.rule), 0, 0, width);
    footer.label(QString::fromLatin1(place.program), 1.3, 0.8, 45,
                 QStringLiteral("VARNO - Sistemas Corporativos"), F8);
    footer.label(QString::fromLatin1(place.user), 48.7, 0.8, 80, QStringLiteral("ppNomeUsuario"), F8);
    footer.label(QString::fromLatin1(place.issued), place.issuedLeft, 0.8, 11,
                 QString::fromUtf8(place.issuedText), F8);
    footer.systemVariable(QStringLiteral("ppSystemVariable1"), place.dateLeft, 0.8, 26.2, Kind::PrintDateTime,
                          F8);
    // The page number is right aligned in its 10.8 box, so it ends at pageLeft + 10.8, e.g. 180.7
    // + 10.8 = 191.5 in portrait.
    footer
        .systemVariable(QStringLiteral("ppSystemVariable2"), place.pageLeft, 0.8, 10.8, Kind::PageNumber, F8)
        .setAlignment(Align::Right);
}

// Debit and credit totals of a footer, reset at `group`, with the balance beside them.
struct TotalsPlace {
    const char* debit;
    double debitLeft;
    double debitWidth;
    const char* credit;
    double creditLeft;
    double creditWidth;
    const char* balance;
    double balanceLeft;
    double balanceWidth;
    double top;
};

// The debit element sums VALOR_DEBITO and the credit element sums VALOR_CREDITO, each reset at
// `group`. The balance element gets only a name, a place and a font here. The summary passes an
// empty group name, which ties its sums to no group level.
void addTotals(LayoutBuilder& band, const TotalsPlace& place, const QString& group,
               const bands::FontSpec& font, const bands::FontSpec& balanceFont) {
    band.sum(QString::fromLatin1(place.debit), place.debitLeft, place.top, place.debitWidth,
             QStringLiteral("VALOR_DEBITO"), group, font);
    band.sum(QString::fromLatin1(place.credit), place.creditLeft, place.top, place.creditWidth,
             QStringLiteral("VALOR_CREDITO"), group, font);
    band.balance(QString::fromLatin1(place.balance), place.balanceLeft, place.top, place.balanceWidth,
                 balanceFont);
}

// The header of the financial group level: a silver bar, "Grupo:", the code and the description.
void addGroupHeader(bands::Group& group, double width, const char* bar, const char* caption, const char* code,
                    double codeLeft, double codeWidth, const char* description) {
    // The code is right aligned so it ends just before the description at 21.7: 7.9 + 13.0 = 20.9
    // in portrait and 10.6 + 10.1 = 20.7 in landscape.
    group.header().setHeight(5.8);
    LayoutBuilder header(group.header());
    header.bar(QString::fromLatin1(bar), 0, 1.1, width, 4.8, Silver);
    header.label(QString::fromLatin1(caption), 1.1, 1.3, 10.3, QStringLiteral("Grupo:"), F10, Align::Right);
    header.text(QString::fromLatin1(code), codeLeft, 1.3, codeWidth, QStringLiteral("CODIGO_GRUPO_EMPENHO"),
                F10, Align::Right);
    header.text(QString::fromLatin1(description), 21.7, 1.3, 95.8, QStringLiteral("DESCRICAO_GRUPO"), F10);
}

// The header of the accounting account level: a light grey bar when the layout has one,
// "Conta Contábil:", the code and the description.
void addAccountHeader(bands::Group& group, double width, const char* bar, const char* caption,
                      const char* code, const char* description) {
    // `bar` may be null, in which case no bar is drawn; the landscape layout passes nullptr.
    group.header().setHeight(4.8);
    LayoutBuilder header(group.header());
    if (bar)
        header.bar(QString::fromLatin1(bar), 0, 0, width, 4.8, LightGrey);
    header.label(QString::fromLatin1(caption), 0, 1.1, 19.5, QStringLiteral("Conta Contábil:"), F8,
                 Align::Right);
    header.text(QString::fromLatin1(code), 20.4, 1.1, 9.8, QStringLiteral("CODIGO_EMPENHO"), F8,
                Align::Right);
    header.text(QString::fromLatin1(description), 30.7, 1.1, 101.3, QStringLiteral("DESCRICAO_EMPENHO"), F8);
}

// The header of the cost object level: "Objeto Custo:", the code and the description.
void addCostObjectHeader(bands::Group& group, const char* caption, const char* code,
                         const char* description) {
    // The header is 3.7 high, the same as a detail line, and indented: its caption starts at 10.3
    // while the other levels start at or near 0.
    group.header().setHeight(3.7);
    LayoutBuilder header(group.header());
    header.label(QString::fromLatin1(caption), 10.3, 0, 17.2, QStringLiteral("Objeto Custo:"), F8,
                 Align::Right);
    header.text(QString::fromLatin1(code), 28.3, 0, 8.2, QStringLiteral("CODIGO_OBJETO_CUSTO"), F8,
                Align::Right);
    header.text(QString::fromLatin1(description), 37.6, 0, 101.3, QStringLiteral("DESCRICAO_OBJETO_CUSTO"),
                F8);
}

} // namespace

void buildPortraitLayout(bands::Report& report) {
    // 195.65 = 210 − 8.00 left margin − 6.35 right margin, the printable width used for every
    // full-width rule and bar.
    constexpr double Width = 195.65;
    setUpPage(report, QPageLayout::Portrait);

    // The header is 36.8 high. The title is right aligned and ends at 94.2 + 100.8 = 195.0. The
    // filter lines sit at 16.9, 21.2 and 25.4, and the column captions lie between the rules at
    // 31.5 and 36.0.
    report.pageHeader().setHeight(36.8);
    LayoutBuilder header(report.pageHeader());
    header.image(QStringLiteral("ppImage2"), 0, 0.3, 42.9, 14.8);
    header.label(QStringLiteral("ppLabel1"), 94.2, 9.0, 100.8,
                 QStringLiteral("Movimento Bancário por Conta Contábil"), F14Bold, Align::Right);
    header.rule(QStringLiteral("ppLine4"), 0, 15.3, Width);
    header.label(QStringLiteral("L_Empresa"), 0.5, 16.9, 84.9, QStringLiteral("Empresa:"), F8Italic)
        .setAutoSize(false); // a long company name is cut at the caption's edge
    addOriginMarks(header, {{"ppBancario", "Bancário", 86.5},
                            {"ppTransferencia", "Transferência", 103.7},
                            {"ppPagar", "Contas Pagar", 128.1},
                            {"ppReceber", "Contas Receber", 151.3},
                            {"ppEstorno", "Estorno", 178.9}});
    // The left filter captions are 85 wide from 0.5; the right ones start at 87.0 and run 108,
    // ending at 195.0 like the title.
    header.label(QStringLiteral("ppLabel15"), 0.5, 21.2, 85, QStringLiteral("Grupo:"), F8Italic);
    header.label(QStringLiteral("L_DataBase"), 87.0, 21.2, 108, QStringLiteral("Período: "), F8Italic);
    header.label(QStringLiteral("ppLabel16"), 0.5, 25.4, 85, QStringLiteral("Conta Contábil:"), F8Italic);
    header.label(QStringLiteral("ppLabel11"), 87.0, 25.4, 108, QStringLiteral("Conta Corrente:"), F8Italic);
    header.rule(QStringLiteral("ppLine1"), 0, 31.5, Width);
    header.rule(QStringLiteral("ppLine2"), 0, 36.0, Width);
    addCaptions(header, {{"ppLabelOrg", "Org.", 0, 0},
                         {"ppLabelData", "Data", 6.9, 0},
                         {"ppLabelEmp", "Emp.", 21.2, 0},
                         {"ppLabelChave", "Chave", 27.8, 0},
                         {"ppLabelDocumento", "Documento", 37.8, 0},
                         {"ppLabelCC", "C / C", 58.2, 6.1},
                         {"ppLabelDescricao", "Descrição", 73.3, 0},
                         {"ppLabelDebito", "Débito", 129.4, 11.9},
                         {"ppLabelCredito", "Crédito", 155.6, 13.0},
                         {"ppLabelValorTotal", "Valor Total", 178.1, 17.5}});

    // The levels are added financial group, accounting account, then cost object, each keyed on
    // its code field. The group names given here must match the reset names passed to addTotals in
    // the footers.
    bands::Group& group1 =
        report.addGroup(QStringLiteral("ppGroup1"), QStringLiteral("CODIGO_GRUPO_EMPENHO"));
    addGroupHeader(group1, Width, "ppShape1", "ppLabel8", "ppDBText2", 7.9, 13.0, "ppDBText3");
    bands::Group& group2 = report.addGroup(QStringLiteral("ppGroup2"), QStringLiteral("CODIGO_EMPENHO"));
    addAccountHeader(group2, Width, "ppShape3", "ppLabel9", "ppDBText4", "ppDBText5");
    bands::Group& group3 = report.addGroup(QStringLiteral("ppGroup3"), QStringLiteral("CODIGO_OBJETO_CUSTO"));
    addCostObjectHeader(group3, "ppLabel27", "ppDBText22", "ppDBText23");

    // Each detail column starts at its caption's x. The amount columns end at 141.3, 168.6 and
    // 195.5, matching the right-aligned captions that end at 141.3, 168.6 and 195.6.
    report.detail().setHeight(3.7);
    LayoutBuilder detail(report.detail());
    detail.text(QStringLiteral("ppDBTextOrigem"), 0, 0, 5.3, QStringLiteral("ORIGEM"), F7, Align::Center);
    detail.text(QStringLiteral("ppDBTextData"), 6.9, 0, 13.0, QStringLiteral("DATA"), F7);
    detail.text(QStringLiteral("ppDBTextEmpresa"), 21.2, 0, 5.0, QStringLiteral("CODIGO_EMPRESA"), F7,
                Align::Center);
    detail.text(QStringLiteral("ppDBTextChave"), 27.8, 0, 9.0,
                QStringLiteral("SEQUENCIAL_MOVIMENTO_BANCARIO"), F7);
    detail.text(QStringLiteral("ppDBTextDocumento"), 37.8, 0, 19.1, QStringLiteral("DOCUMENTO"), F7);
    detail.text(QStringLiteral("ppDBTextConta"), 58.2, 0, 13.2, QStringLiteral("NUMERO_CONTA"), F7);
    detail.text(QStringLiteral("ppDBMemoDescricao"), 73.3, 0, 46.8, QStringLiteral("DESCRICAO"), F7)
        .setWordWrap(true);
    detail.amount(QStringLiteral("ppDBTextDebito"), 120.1, 0, 21.2, QStringLiteral("VALOR_DEBITO"), F7);
    detail.amount(QStringLiteral("ppDBTextCredito"), 147.4, 0, 21.2, QStringLiteral("VALOR_CREDITO"), F7);
    detail.amount(QStringLiteral("ppDBTextValor"), 174.6, 0, 20.9, QStringLiteral("VALOR"), F7);

    // In the innermost footer, three short rules mark off the debit, credit and balance columns
    // above their totals, which reset at ppGroup3.
    group3.footer().setHeight(4.5);
    LayoutBuilder group3Footer(group3.footer());
    group3Footer.rule(QStringLiteral("ppLine12"), 115.1, 0, 26.5);
    group3Footer.rule(QStringLiteral("ppLine13"), 142.1, 0, 26.5);
    group3Footer.rule(QStringLiteral("ppLine14"), 169.3, 0, 26.2);
    addTotals(group3Footer,
              {"ppDBCalc2", 114.8, 26.5, "ppDBCalc1", 142.1, 26.5, "ppVariable1", 169.6, 25.9, 0.5},
              QStringLiteral("ppGroup3"), F8, F9);

    // The light grey bar runs from 114.3 to 196.1 under the three amount columns only.
    group2.footer().setHeight(4.5);
    LayoutBuilder group2Footer(group2.footer());
    group2Footer.bar(QStringLiteral("ppShape4"), 114.3, 0, 81.8, 4.5, LightGrey);
    group2Footer.rule(QStringLiteral("ppLine11"), 115.1, 0, 26.5);
    group2Footer.rule(QStringLiteral("ppLine6"), 142.1, 0, 26.5);
    group2Footer.rule(QStringLiteral("ppLine7"), 169.3, 0, 26.2);
    // The account code and description are placed but hidden, so this footer prints only the bar,
    // the rules and the totals.
    group2Footer
        .text(QStringLiteral("ppDBText13"), 5.5, 0.5, 13.0, QStringLiteral("CODIGO_EMPENHO"), F8,
              Align::Right)
        .setVisible(false);
    group2Footer.text(QStringLiteral("ppDBText14"), 19.3, 0.5, 93.4, QStringLiteral("DESCRICAO_EMPENHO"), F8)
        .setVisible(false);
    addTotals(group2Footer,
              {"ppDBCalc6", 114.8, 26.5, "ppDBCalc5", 142.1, 26.5, "ppVariable2", 169.6, 25.9, 0.5},
              QStringLiteral("ppGroup2"), F8, F9);

    // The silver bar spans 114.3 + 82.6 = 196.9. The totals sit at 0.3 and the balance uses F8
    // here, where the inner levels use F9.
    group1.footer().setHeight(4.8);
    LayoutBuilder group1Footer(group1.footer());
    group1Footer.bar(QStringLiteral("ppShape2"), 114.3, 0, 82.6, 4.8, Silver);
    group1Footer
        .text(QStringLiteral("ppDBText15"), 0.5, 0.3, 8.7, QStringLiteral("CODIGO_GRUPO_EMPENHO"), F10,
              Align::Right)
        .setVisible(false);
    group1Footer.text(QStringLiteral("ppDBText16"), 10.1, 0.3, 95.8, QStringLiteral("DESCRICAO_GRUPO"), F10)
        .setVisible(false);
    addTotals(group1Footer,
              {"ppDBCalc8", 113.8, 27.5, "ppDBCalc7", 141.8, 26.7, "ppVariable3", 169.9, 25.7, 0.3},
              QStringLiteral("ppGroup1"), F8, F8);

    // The summary puts "Total" between two full-width rules, with bold totals at 2.4 that are not
    // reset at any group.
    report.summary().setHeight(7.1);
    LayoutBuilder summary(report.summary());
    summary.rule(QStringLiteral("ppLine9"), 0, 1.3, Width);
    summary.rule(QStringLiteral("ppLine10"), 0, 6.9, Width);
    summary.label(QStringLiteral("ppLabel14"), 0, 2.1, 20, QStringLiteral("Total"), F10Bold);
    // The report's balance reaches as far left as the other balances, so the widest amount,
    // (999.999.999,99), prints whole.
    addTotals(summary,
              {"ppDBCalc12", 113.2, 28.0, "ppDBCalc11", 141.8, 26.7, "ppVariable4", 169.6, 25.9, 2.4}, {},
              F9Bold, F9Bold);

    // The page footer places the issue caption at 141.0, the print date at 152.1 and the page
    // number at 180.7.
    addPageFooter(report, Width,
                  {"ppLine8", "ppLabel12", "ppNomeUsuario", "ppLabel13", "Emissão", 141.0, 152.1, 180.7});
}

void buildLandscapeLayout(bands::Report& report) {
    // 282.65 = 297 − 8.00 − 6.35, the landscape printable width.
    constexpr double Width = 282.65;
    setUpPage(report, QPageLayout::Landscape);

    report.pageHeader().setHeight(36.8);
    LayoutBuilder header(report.pageHeader());
    header.image(QStringLiteral("ppImage1"), 0, 0.3, 42.9, 14.8);
    // The title is right aligned and ends at 181.1 + 100.8 = 281.9, near the right edge of the
    // wider page.
    header.label(QStringLiteral("ppLabel28"), 181.1, 9.0, 100.8,
                 QStringLiteral("Movimento Bancário por Conta Contábil"), F14Bold, Align::Right);
    header.rule(QStringLiteral("ppLine15"), 0, 15.3, Width);
    header.label(QStringLiteral("ppLabel19"), 0.5, 16.9, 84.9, QStringLiteral("Empresa:"), F8Italic)
        .setAutoSize(false);
    // The marks sit about 86.9 further right than in portrait (173.4 against 86.5), keeping them
    // at the right end of the wider header.
    addOriginMarks(header, {{"ckBancario", "Bancário", 173.4},
                            {"ckTransferencia", "Transferência", 190.6},
                            {"ckContasPagar", "Contas Pagar", 215.0},
                            {"ckContasReceber", "Contas Receber", 238.3},
                            {"ckEstorno", "Estorno", 265.8}});
    // The left filter captions widen to 170, since the right column starts at 174.0.
    header.label(QStringLiteral("ppLabel35"), 0.5, 21.2, 170, QStringLiteral("Grupo:"), F8Italic);
    header.label(QStringLiteral("ppLabel21"), 174.0, 21.2, 108, QStringLiteral("Período: "), F8Italic);
    header.label(QStringLiteral("ppLabel36"), 0.5, 25.4, 170, QStringLiteral("Conta Contábil:"), F8Italic);
    header.label(QStringLiteral("ppLabel34"), 174.0, 25.4, 108, QStringLiteral("Conta Corrente:"), F8Italic);
    header.rule(QStringLiteral("ppLine16"), 0, 31.5, Width);
    header.rule(QStringLiteral("ppLine17"), 0, 36.0, Width);
    // The extra Conta Contábil and Descrição columns at 57.9 and 77.8 push C / C to 139.8 and the
    // movement description to 157.0.
    addCaptions(header, {{"ppLabelOrgL", "Org.", 0, 0},
                         {"ppLabelDataL", "Data", 6.9, 0},
                         {"ppLabelEmpL", "Emp.", 21.2, 0},
                         {"ppLabelChaveL", "Chave", 27.8, 0},
                         {"ppLabelDocumentoL", "Documento", 37.8, 0},
                         {"ppLabelContaContabilL", "Conta Contábil", 57.9, 0},
                         {"ppLabelDescricaoContaL", "Descrição", 77.8, 0},
                         {"ppLabelCCL", "C / C", 139.8, 0},
                         {"ppLabelDescricaoL", "Descrição", 157.0, 0},
                         {"ppLabelDebitoL", "Débito", 213.1, 11.9},
                         {"ppLabelCreditoL", "Crédito", 239.3, 13.0},
                         {"ppLabelValorTotalL", "Valor Total", 261.8, 17.5}});

    bands::Group& group4 =
        report.addGroup(QStringLiteral("ppGroup4"), QStringLiteral("CODIGO_GRUPO_EMPENHO"));
    // The group code is placed at 10.6 with width 10.1, so it still ends near 20.7, before the
    // description.
    addGroupHeader(group4, Width, "ppShape5", "ppLabel29", "ppDBText29", 10.6, 10.1, "ppDBText30");
    // The accounting account level is defined but never shown in this layout.
    bands::Group& group5 = report.addGroup(QStringLiteral("ppGroup5"), QStringLiteral("CODIGO_EMPENHO"));
    // With no bar this header draws nothing but text, and the next line hides it anyway.
    addAccountHeader(group5, Width, nullptr, "ppLabel30", "ppDBText31", "ppDBText32");
    group5.header().setVisible(false);
    bands::Group& group6 = report.addGroup(QStringLiteral("ppGroup6"), QStringLiteral("CODIGO_OBJETO_CUSTO"));
    addCostObjectHeader(group6, "ppLabel31", "ppDBText33", "ppDBText34");

    report.detail().setHeight(3.7);
    LayoutBuilder detail(report.detail());
    detail.text(QStringLiteral("ppDBTextOrigemL"), 0, 0, 5.3, QStringLiteral("ORIGEM"), F7, Align::Center);
    detail.text(QStringLiteral("ppDBTextDataL"), 6.9, 0, 13.0, QStringLiteral("DATA"), F7);
    detail.text(QStringLiteral("ppDBTextEmpresaL"), 21.2, 0, 5.0, QStringLiteral("CODIGO_EMPRESA"), F7,
                Align::Center);
    detail.text(QStringLiteral("ppDBTextChaveL"), 27.8, 0, 9.0,
                QStringLiteral("SEQUENCIAL_MOVIMENTO_BANCARIO"), F7);
    detail.text(QStringLiteral("ppDBTextDocumentoL"), 37.8, 0, 19.1, QStringLiteral("DOCUMENTO"), F7);
    // The account code and description are printed on every movement line, taking the place of the
    // hidden account header.
    detail.text(QStringLiteral("ppDBTextContaContabilL"), 58.0, 0, 18.5, QStringLiteral("CODIGO_EMPENHO"),
                F7);
    detail
        .text(QStringLiteral("ppDBMemoContaContabilL"), 77.8, 0, 51.6, QStringLiteral("DESCRICAO_EMPENHO"),
              F7)
        .setWordWrap(true);
    detail.text(QStringLiteral("ppDBTextContaL"), 139.7, 0, 13.2, QStringLiteral("NUMERO_CONTA"), F7);
    detail.text(QStringLiteral("ppDBMemoDescricaoL"), 156.9, 0, 45.0, QStringLiteral("DESCRICAO"), F7)
        .setWordWrap(true);
    // The amount columns end at 224.9, 252.2 and 279.1, under captions that end at 225.0, 252.3
    // and 279.3.
    detail.amount(QStringLiteral("ppDBTextDebitoL"), 203.7, 0, 21.2, QStringLiteral("VALOR_DEBITO"), F7);
    detail.amount(QStringLiteral("ppDBTextCreditoL"), 231.0, 0, 21.2, QStringLiteral("VALOR_CREDITO"), F7);
    detail.amount(QStringLiteral("ppDBTextValorL"), 258.2, 0, 20.9, QStringLiteral("VALOR"), F7);

    group6.footer().setHeight(4.5);
    LayoutBuilder group6Footer(group6.footer());
    group6Footer.rule(QStringLiteral("ppLine18"), 199.0, 0, 26.5);
    group6Footer.rule(QStringLiteral("ppLine19"), 226.0, 0, 26.5);
    group6Footer.rule(QStringLiteral("ppLine20"), 253.0, 0, 26.2);
    addTotals(group6Footer,
              {"ppDBCalc16", 198.6, 26.5, "ppDBCalc15", 225.8, 26.5, "ppVariable8", 253.3, 25.9, 0.5},
              QStringLiteral("ppGroup6"), F8, F9);

    // This footer is hidden, yet it still gets its bar, rules and totals, with the sums reset at
    // ppGroup5.
    group5.footer().setHeight(4.5);
    group5.footer().setVisible(false);
    LayoutBuilder group5Footer(group5.footer());
    group5Footer.bar(QStringLiteral("ppShape7"), 198.4, 0, 80.7, 4.5, LightGrey);
    group5Footer.rule(QStringLiteral("ppLine21"), 199.0, 0, 26.5);
    group5Footer.rule(QStringLiteral("ppLine22"), 226.0, 0, 26.5);
    group5Footer.rule(QStringLiteral("ppLine23"), 253.0, 0, 26.2);
    addTotals(group5Footer,
              {"ppDBCalc14", 198.6, 26.5, "ppDBCalc13", 225.8, 26.5, "ppVariable7", 253.3, 25.9, 0.5},
              QStringLiteral("ppGroup5"), F8, F9);

    group4.footer().setHeight(4.8);
    LayoutBuilder group4Footer(group4.footer());
    // The silver bar spans 198.4 + 80.7 = 279.1, the same right edge as the Valor column.
    group4Footer.bar(QStringLiteral("ppShape6"), 198.4, 0, 80.7, 4.8, Silver);
    group4Footer
        .text(QStringLiteral("ppDBText35"), 0.5, 0, 8.7, QStringLiteral("CODIGO_GRUPO_EMPENHO"), F10,
              Align::Right)
        .setVisible(false);
    group4Footer.text(QStringLiteral("ppDBText36"), 10.1, 0, 95.8, QStringLiteral("DESCRICAO_GRUPO"), F10)
        .setVisible(false);
    // Unlike the portrait group footer, these totals sit at top 0 and the hidden texts at 0 rather
    // than 0.3.
    addTotals(group4Footer,
              {"ppDBCalc10", 198.7, 26.5, "ppDBCalc9", 225.4, 26.7, "ppVariable6", 253.5, 25.7, 0},
              QStringLiteral("ppGroup4"), F8, F8);

    report.summary().setHeight(7.1);
    LayoutBuilder summary(report.summary());
    summary.rule(QStringLiteral("ppLine24"), 0, 1.3, Width);
    summary.rule(QStringLiteral("ppLine25"), 0, 6.9, Width);
    summary.label(QStringLiteral("ppLabel37"), 0, 2.1, 20, QStringLiteral("Total"), F10Bold);
    // The summary debit total starts at 196.8, further left than the footer sums at 198.6, giving
    // the widest amount room.
    addTotals(summary, {"ppDBCalc4", 196.8, 28.0, "ppDBCalc3", 225.4, 26.7, "ppVariable5", 253.2, 25.9, 2.4},
              {}, F9Bold, F9Bold);

    // In landscape, the issue caption carries a colon and the page number ends at 270.3 + 10.8 =
    // 281.1.
    addPageFooter(report, Width,
                  {"ppLine26", "ppLabel47", "ppLabel49", "ppLabel48", "Emissão:", 140.2, 152.7, 270.3});
}

} // namespace varno
