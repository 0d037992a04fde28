/*
 * Provides shared helpers for the bands tests: a five-row movement source, a MovementReport layout
 * with two nested groups and sums, a produce() that runs a PageProducer to the end, and readers
 * that turn a Document's display list back into strings with positions. Page-number items are
 * resolved per page while reading, so tests can compare plain text. Tests build a MovementReport,
 * adjust it, call produce() and inspect the texts.
 */
#pragma once

#include "platform/bands/document.h"
#include "platform/bands/memory_data_source.h"
#include "platform/bands/page_producer.h"
#include "platform/bands/report.h"

#include <memory>
#include <vector>

namespace bands::testing {

// Holds one printed text with its position on the page, copied out of the display list.
struct PlacedText {
    QString text;
    double x;
    double y;
};

// The texts of one page in display-list order, page-number texts resolved.
inline std::vector<PlacedText> pageTexts(const Document& document, int page) {
    std::vector<PlacedText> texts;
    const DisplayPage& display = document.page(page);
    for (const DisplayItem& item : display.items) {
        // Only text items are collected; drawing items such as lines or images are skipped.
        // PageText items hold a reference that is resolved for this page, so the same kind of item
        // reads differently on each page.
        if (item.kind == ItemKind::Text)
            texts.push_back({display.text(item).toString(), item.x, item.y});
        else if (item.kind == ItemKind::PageText)
            texts.push_back({document.pageText(PageText(item.ref), page), item.x, item.y});
    }
    return texts;
}

inline QStringList textsOf(const Document& document, int page) {
    QStringList texts;
    for (const PlacedText& placed : pageTexts(document, page))
        texts.append(placed.text);
    return texts;
}

inline QStringList allTexts(const Document& document) {
    QStringList texts;
    for (int page = 0; page < document.pageCount(); ++page)
        texts += textsOf(document, page);
    return texts;
}

// Returns the first exact match as a pointer into texts, so the pointer is valid only while that
// vector lives. Returns null when the text is absent.
inline const PlacedText* findText(const std::vector<PlacedText>& texts, const QString& text) {
    for (const PlacedText& placed : texts) {
        if (placed.text == text)
            return &placed;
    }
    return nullptr;
}

inline std::shared_ptr<Document> produce(Report& report) {
    // The producer is local, but the shared document it built outlives it.
    PageProducer producer(report);
    producer.produceAll();
    return producer.document();
}

// Movements of two groups with two accounts each, in break order.
inline std::unique_ptr<MemoryDataSource> movements() {
    // The field order fixes the order of values in each addRow below. The Estorno credit is
    // negative, so sums and balances can go below zero.
    auto source =
        std::make_unique<MemoryDataSource>(QStringList{"GRUPO", "CONTA", "DESCRICAO", "DEBITO", "CREDITO"});
    source->addRow({1, 10, "Tarifa", 5.0, 0.0});
    source->addRow({1, 10, "Depósito", 0.0, 100.0});
    source->addRow({1, 11, "Juros", 0.0, 2.5});
    source->addRow({2, 20, "Aluguel", 1200.0, 0.0});
    source->addRow({2, 21, "Estorno", 0.0, -30.0});
    return source;
}

// A report over movements(): group header and footer per GRUPO and CONTA with debit and credit sums.
struct MovementReport {
    // Declared before report so that it is built first and destroyed last, because the report
    // keeps only the raw pointer given to setDataSource.
    std::unique_ptr<MemoryDataSource> source = movements();
    Report report;

    MovementReport() {
        report.pageSetup().margins = QMarginsF(10, 10, 10, 10);
        report.setDataSource(source.get());
        report.pageHeader().setHeight(10);
        report.pageHeader().add<Label>("titulo", QRectF(0, 0, 100, 5), "Movimento Bancário");
        // grupo is added before conta, which makes conta the inner group; when both break, its
        // footer prints first.
        Group& group = report.addGroup("grupo", "GRUPO");
        group.header().setHeight(5);
        group.header().add<DBText>("cabGrupo", QRectF(0, 0, 30, 5), "GRUPO");
        group.footer().setHeight(5);
        addSums(group.footer(), "Grupo", "grupo");
        Group& account = report.addGroup("conta", "CONTA");
        account.header().setHeight(5);
        account.header().add<DBText>("cabConta", QRectF(0, 0, 30, 5), "CONTA");
        account.footer().setHeight(5);
        addSums(account.footer(), "Conta", "conta");
        // Added after the sums, so in display order the account code follows the three amounts.
        account.footer().add<DBText>("rodConta", QRectF(0, 0, 20, 5), "CONTA");
        report.detail().setHeight(5);
        report.detail().add<DBText>("descricao", QRectF(20, 0, 60, 5), "DESCRICAO");
        report.summary().setHeight(5);
        // An empty reset group leaves these totals running over the whole report.
        addSums(report.summary(), "Total", QString());
        report.pageFooter().setHeight(5);
        report.pageFooter().add<SystemVariable>("pagina", QRectF(150, 0, 40, 5),
                                                SystemVariable::Kind::PageOfPages);
    }

    // Adds debit and credit sums and a balance at 100, 130 and 160 mm, named by prefix: for
    // example debitoConta, creditoConta and saldoConta.
    void addSums(Band& band, const QString& prefix, const QString& resetGroup) {
        band.add<DBCalc>("debito" + prefix, QRectF(100, 0, 30, 5), "DEBITO", resetGroup)
            .setDisplayFormat("#,0.00;(#,0.00)");
        band.add<DBCalc>("credito" + prefix, QRectF(130, 0, 30, 5), "CREDITO", resetGroup)
            .setDisplayFormat("#,0.00;(#,0.00)");
        auto& balance = band.add<Variable>("saldo" + prefix, QRectF(160, 0, 30, 5));
        balance.setDisplayFormat("#,0.00;(#,0.00)");
        // Before the band prints, the balance is set to credit minus debit for the same prefix,
        // with both looked up by name each time; account 10 gives 100 − 5 = 95. The handler keeps
        // this and a reference to balance, so a MovementReport must stay where it was built.
        band.setBeforePrint([this, prefix, &balance] {
            balance.setValue(report.element<DBCalc>("credito" + prefix).value() -
                             report.element<DBCalc>("debito" + prefix).value());
        });
    }
};

} // namespace bands::testing
