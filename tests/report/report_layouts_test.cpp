// Both layouts of the bank movement report print every amount whole, up to the widest the report
// can meet: 999.999.999,99 in parentheses, in the detail lines, the group footers and the summary.
#include "report/report_layouts.h"

#include "platform/bands/document.h"
#include "platform/bands/memory_data_source.h"
#include "platform/bands/page_producer.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace varno {
namespace {

constexpr double WidestAmount = -999999999.99;
const QString WidestAmountText = QStringLiteral("(999.999.999,99)");

// One movement whose three amounts are the widest, with every column the layouts read.
std::unique_ptr<bands::MemoryDataSource> widestMovement() {
    auto source = std::make_unique<bands::MemoryDataSource>(
        QStringList{"CODIGO_GRUPO_EMPENHO", "DESCRICAO_GRUPO", "CODIGO_EMPENHO", "DESCRICAO_EMPENHO",
                    "CODIGO_OBJETO_CUSTO", "DESCRICAO_OBJETO_CUSTO", "ORIGEM", "DATA", "CODIGO_EMPRESA",
                    "SEQUENCIAL_MOVIMENTO_BANCARIO", "DOCUMENTO", "NUMERO_CONTA", "DESCRICAO", "VALOR_DEBITO",
                    "VALOR_CREDITO", "VALOR"});
    source->addRow({9, "Grupo", 99999, "Conta", 999, "Objeto", "B", "31/12/2025", 1, 123456, "DOC-1",
                    "12345-6", "Tarifa", WidestAmount, WidestAmount, WidestAmount});
    return source;
}

// Balances are set by the window's before-print handlers; here each holds the widest amount.
void setEveryBalance(bands::Report& report, double amount) {
    for (bands::Band* band : report.bands())
        for (const auto& element : band->elements())
            if (auto* balance = dynamic_cast<bands::Variable*>(element.get()))
                balance->setValue(amount);
}

struct LayoutCase {
    const char* name;
    void (*build)(bands::Report&);
    friend void PrintTo(const LayoutCase& layout, std::ostream* out) { *out << layout.name; }
};

class ReportLayouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ReportLayouts, PrintEveryAmountWholeInsideItsBox) {
    bands::Report report;
    GetParam().build(report);
    const auto source = widestMovement();
    report.setDataSource(source.get());
    setEveryBalance(report, WidestAmount);

    bands::PageProducer producer(report);
    producer.produceAll();
    const bands::Document& document = *producer.document();

    const QRegularExpression amountPattern(QStringLiteral(R"(^\(?[0-9.]+,[0-9]{2}\)?$)"));
    int widest = 0;
    for (int page = 0; page < document.pageCount(); ++page) {
        const bands::DisplayPage& display = document.page(page);
        for (const bands::DisplayItem& item : display.items) {
            if (item.kind != bands::ItemKind::Text)
                continue;
            const QString text = display.text(item).toString();
            if (!amountPattern.match(text).hasMatch())
                continue;
            widest += text == WidestAmountText ? 1 : 0;
            EXPECT_FALSE(bands::isClipped(item.flags, item.extra, item.w))
                << text.toStdString() << " is " << item.extra << " mm wide in a box of " << item.w
                << " mm at " << item.x << " mm";
        }
    }
    // Three detail amounts, three sums and a balance per footer shown, and the summary's three.
    EXPECT_GE(widest, 9);
}

INSTANTIATE_TEST_SUITE_P(BothLayouts, ReportLayouts,
                         ::testing::Values(LayoutCase{"Portrait", &buildPortraitLayout},
                                           LayoutCase{"Landscape", &buildLandscapeLayout}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace varno
