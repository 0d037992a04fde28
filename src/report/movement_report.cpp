/*
 * Runs the bank movement report. It checks the filters, stores the cost objects and opens a
 * forward-only movement query whose parameters are bound from the stored filters just before
 * opening. One of two band layouts then goes to an output step such as PDF, or the rows go to a
 * spreadsheet. Before-print handlers fill each layout's header from the stored filters and
 * descriptions, and footer handlers print credits minus debits. m_filters and m_descriptions must
 * be set before the query opens, because the open-time binding reads them.
 */
#include "report/movement_report.h"

#include "data/shared_routines.h"
#include "platform/db/format_settings.h"
#include "report/movement_query.h"
#include "report/report_layouts.h"

#include <cmath>

namespace varno {

namespace {

QString dateText(const std::optional<double>& date) {
    // An absent date prints as empty text.
    return date ? QString::fromStdString(db::formatDate(*date)) : QString();
}

void setLabel(bands::Report& layout, const char* name, const QString& text) {
    layout.element<bands::Label>(QString::fromLatin1(name)).setCaption(text);
}

void storeCostObjects(const MovementFilters& filters, const std::vector<double>& codes) {
    // With an empty list, slot 1 is left as it was. Otherwise ApagaClausulaIn clears slot 1 and
    // each checked code goes in through InsereClausulaIn.
    if (filters.costObjects.isEmpty())
        return;
    ApagaClausulaIn(1);
    for (double code : codes)
        InsereClausulaIn(1, db::Variant::fromDouble(code));
}

// Closes the movement query when a run ends, however it ends.
struct ClosedOnReturn {
    db::Query& query;
    // The destructor runs both on normal return and when checkFilters or the output step throws.
    ~ClosedOnReturn() { query.close(); }
};

} // namespace

void bindMovementFilters(db::Query& query, const MovementFilters& filters, double bankAccountKey) {
    const auto yesNo = [](bool on) { return std::string(on ? "S" : "N"); };
    const auto bindDate = [&query](const char* name, const std::optional<double>& date) {
        db::Param& param = query.paramByName(name);
        // Dates are truncated to whole days, so 45000.75 binds 45000. An absent date binds a
        // cleared parameter.
        if (date)
            param.setAsDateTime(std::floor(*date));
        else
            param.clear();
    };
    query.paramByName("empresa").setAsFloat(filters.company);
    query.paramByName("grupo").setAsFloat(filters.financialGroup);
    query.paramByName("empenho").setAsFloat(filters.accountingAccount);
    bindDate("data_inicial", filters.start);
    bindDate("data_final", filters.end);
    bindDate("data_base", filters.cutOff);
    // The first line of the cost-object list filters the query; the whole list breaks it.
    const QString firstLine = filters.costObjects.value(0);
    if (!firstLine.isEmpty())
        query.paramByName("codigo_objeto_custo")
            .setAsFloat(db::Variant::fromString(firstLine.toStdString()).toDouble());
    else
        query.paramByName("codigo_objeto_custo").clear();
    query.paramByName("bancario").setAsString(yesNo(filters.origins.bank));
    query.paramByName("transferencia").setAsString(yesNo(filters.origins.transfers));
    query.paramByName("pagar").setAsString(yesNo(filters.origins.payables));
    query.paramByName("receber").setAsString(yesNo(filters.origins.receivables));
    query.paramByName("estorno").setAsString(yesNo(filters.origins.reversals));
    // The key applies only when a number was typed; with number 0 the parameter is 0 even if a key
    // was chosen.
    query.paramByName("conta").setAsFloat(filters.bankAccountNumber != 0 ? bankAccountKey : 0.0);
    query.paramByName("demonstrativo").setAsString(yesNo(filters.display.demonstrative));
    // Bound as an integer here, whereas the bank account check passes the same option as 'S' or
    // 'N'.
    query.paramByName("SOMENTE_ATIVA").setAsInteger(filters.onlyActiveAccounts ? 1 : 0);
}

// The names of one layout's elements that the header step fills.
struct MovementReport::LayoutNames {
    int logoSlot;
    const char* empresa;
    const char* periodo;
    const char* grupo;
    const char* contaContabil;
    const char* contaCorrente;
    const char* usuario;
    const char* logo;
    // In the order bank, transfers, payables, receivables, reversals, matching checked[] in
    // fillHeader.
    const char* marks[5];
    const char* costObjectGroup;
};

MovementReport::MovementReport() : m_pipeline(m_movements, QStringLiteral("Relatorio")) {
    m_movements.setDatabaseName("Data_Base");
    m_movements.setSql(movementQueryLines());
    // Rows flow from the server to the layout or the spreadsheet and are not kept: a run reads them
    // once, and a run again opens the query again.
    m_movements.setUnidirectional(true);
    // Binding at open means every open, including the spreadsheet path, uses the filters that
    // openMovements stored.
    m_movements.beforeOpen = [this](db::Query& query) {
        bindMovementFilters(query, m_filters, m_descriptions.bankAccount.key);
    };

    buildPortraitLayout(m_portrait);
    buildLandscapeLayout(m_landscape);
    for (bands::Report* layout : {&m_portrait, &m_landscape}) {
        layout->setDataSource(&m_pipeline);
        // Reports the rows read and the pages made so far, only when a progress callback is set.
        layout->setPageMadeHandler([this](int pages) {
            if (m_progress)
                m_progress({m_pipeline.rowsRead(), pages});
        });
    }
    m_portrait.setBeforePrint([this] {
        fillHeader(m_portrait, {0,
                                "L_Empresa",
                                "L_DataBase",
                                "ppLabel15",
                                "ppLabel16",
                                "ppLabel11",
                                "ppNomeUsuario",
                                "ppImage2",
                                {"ppBancario", "ppTransferencia", "ppPagar", "ppReceber", "ppEstorno"},
                                "ppGroup3"});
        // Only the portrait layout toggles bands by display option.
        showPortraitBands();
    });
    m_landscape.setBeforePrint([this] {
        fillHeader(m_landscape,
                   {1,
                    "ppLabel19",
                    "ppLabel21",
                    "ppLabel35",
                    "ppLabel36",
                    "ppLabel34",
                    "ppLabel49",
                    "ppImage1",
                    {"ckBancario", "ckTransferencia", "ckContasPagar", "ckContasReceber", "ckEstorno"},
                    "ppGroup6"});
    });
    bindBalances();
}

bands::Report& MovementReport::layoutFor(const MovementDisplay& display) {
    // Landscape applies when accounts are shown without breaking on them.
    return display.landscape() ? m_landscape : m_portrait;
}

void MovementReport::openMovements(const MovementFilters& filters) {
    // Checking comes first: a refused filter throws before m_filters changes.
    m_descriptions = checkFilters(filters);
    m_filters = filters;
    storeCostObjects(filters, m_descriptions.costObjectCodes);
    // Opening fires beforeOpen, which reads m_filters and the checked bank account key.
    m_movements.open();
}

void MovementReport::run(const MovementFilters& filters, const std::function<void(bands::Report&)>& output) {
    // Declared before opening so that the query closes whether the check, the output or the return
    // ends the run.
    const ClosedOnReturn closed{m_movements};
    openMovements(filters);
    output(layoutFor(filters.display));
}

void MovementReport::writePdf(const MovementFilters& filters, const QString& fileName) {
    run(filters, [&fileName](bands::Report& layout) {
        layout.setDeviceType(bands::kPdfFileDevice);
        layout.setOutputFileName(fileName);
        layout.print();
    });
}

SpreadsheetSummary MovementReport::writeSpreadsheet(const MovementFilters& filters, const QString& fileName) {
    const ClosedOnReturn closed{m_movements};
    openMovements(filters);
    // The export reads the same forward-only query; no layout is involved.
    return exportToSpreadsheet(m_movements, fileName.toStdString());
}

void MovementReport::fillHeader(bands::Report& layout, const LayoutNames& names) {
    setLabel(layout, names.empresa, QStringLiteral("Empresa: ") + m_descriptions.company);
    setLabel(layout, names.periodo,
             QStringLiteral("Período: ") + dateText(m_filters.start) + QStringLiteral(" a ") +
                 dateText(m_filters.end) + QStringLiteral("                    Data Base: ") +
                 dateText(m_filters.cutOff));
    const MovementOrigins& origins = m_filters.origins;
    const bool checked[] = {origins.bank, origins.transfers, origins.payables, origins.receivables,
                            origins.reversals};
    for (int i = 0; i < 5; ++i)
        layout.element<bands::CheckMark>(QString::fromLatin1(names.marks[i])).setChecked(checked[i]);

    setLabel(layout, names.grupo, QStringLiteral("Grupo: ") + m_descriptions.financialGroup);
    setLabel(layout, names.contaContabil,
             QStringLiteral("Conta Contábil: ") + m_descriptions.accountingAccount);
    const BankAccountCheck& bank = m_descriptions.bankAccount;
    const QString account = bank.number + QStringLiteral(" - ") + bank.name;
    // The "(somente ativas)" label appears only when the option is on and no number was typed. For
    // example, number 0 and key 0 print "Conta Corrente (somente ativas): 0 - <Todas>".
    if (!m_filters.onlyActiveAccounts || m_filters.bankAccountNumber != 0)
        setLabel(layout, names.contaCorrente, QStringLiteral("Conta Corrente: ") + account);
    else
        setLabel(layout, names.contaCorrente, QStringLiteral("Conta Corrente (somente ativas): ") + account);

    auto& logo = layout.element<bands::Image>(QString::fromLatin1(names.logo));
    // The logo loads at most once per layout, and only while the image is visible. The flag is set
    // before loading, so a missing logo is not retried.
    if (logo.isVisible() && !m_logoLoaded[names.logoSlot]) {
        m_logoLoaded[names.logoSlot] = true;
        if (auto picture = LogotipoEmpresa())
            logo.setPicture(*picture);
    }
    setLabel(layout, names.usuario, QStringLiteral("Usuário: ") + QString::fromStdString(UsuarioBanco()));

    bands::Group& costObject = layout.group(QString::fromLatin1(names.costObjectGroup));
    // The cost-object group's header and footer follow the break option.
    costObject.header().setVisible(m_filters.display.costObjectBreak);
    costObject.footer().setVisible(m_filters.display.costObjectBreak);
}

void MovementReport::showPortraitBands() {
    bands::Report& layout = m_portrait;
    const MovementDisplay& display = m_filters.display;
    const bool lines = display.showsLines();
    const auto show = [&](std::initializer_list<const char*> names, bool visible) {
        for (const char* name : names)
            layout.findElement(QString::fromLatin1(name)).setVisible(visible);
    };
    show({"ppLabelChave", "ppLabelDocumento", "ppLabelCC", "ppLabelDescricao", "ppLabelEmp", "ppLabelData"},
         lines);
    layout.detail().setVisible(lines);
    layout.group(QStringLiteral("ppGroup2")).header().setVisible(lines);
    show({"ppLine6", "ppLine7", "ppLine11"}, lines);
    show({"ppDBText13", "ppDBText14"}, !lines);

    // lines implies accounts, so this is true exactly when accounts are hidden. With accounts on
    // and lines off, the group 2 footer and the group 1 header still print.
    const bool groupLinesOnly = !lines && !display.accounts;
    layout.group(QStringLiteral("ppGroup2")).footer().setVisible(!groupLinesOnly);
    layout.group(QStringLiteral("ppGroup1")).header().setVisible(!groupLinesOnly);
    show({"ppShape2"}, !groupLinesOnly);
    show({"ppDBText15", "ppDBText16"}, groupLinesOnly);

    // The cost-object shapes follow the break option.
    show({"ppShape3", "ppShape4"}, display.costObjectBreak);
}

// Group footers and summaries print credits minus debits.
void MovementReport::bindBalances() {
    struct Balance {
        bands::Report* layout;
        bands::Band* band;
        const char* variable;
        const char* credit;
        const char* debit;
    };
    const Balance balances[] = {
        {&m_portrait, &m_portrait.group("ppGroup1").footer(), "ppVariable3", "ppDBCalc7", "ppDBCalc8"},
        {&m_portrait, &m_portrait.group("ppGroup2").footer(), "ppVariable2", "ppDBCalc5", "ppDBCalc6"},
        {&m_portrait, &m_portrait.group("ppGroup3").footer(), "ppVariable1", "ppDBCalc1", "ppDBCalc2"},
        {&m_landscape, &m_landscape.group("ppGroup4").footer(), "ppVariable6", "ppDBCalc9", "ppDBCalc10"},
        {&m_landscape, &m_landscape.group("ppGroup5").footer(), "ppVariable7", "ppDBCalc13", "ppDBCalc14"},
        {&m_landscape, &m_landscape.group("ppGroup6").footer(), "ppVariable8", "ppDBCalc15", "ppDBCalc16"},
        {&m_portrait, &m_portrait.summary(), "ppVariable4", "ppDBCalc11", "ppDBCalc12"},
        {&m_landscape, &m_landscape.summary(), "ppVariable5", "ppDBCalc3", "ppDBCalc4"},
    };
    for (const Balance& balance : balances)
        balance.band->setBeforePrint([balance] {
            bands::Report& layout = *balance.layout;
            // For example, a credit total of 1500 and a debit total of 400 print 1100.
            layout.element<bands::Variable>(QString::fromLatin1(balance.variable))
                .setValue(layout.element<bands::DBCalc>(QString::fromLatin1(balance.credit)).value() -
                          layout.element<bands::DBCalc>(QString::fromLatin1(balance.debit)).value());
        });
}

} // namespace varno
