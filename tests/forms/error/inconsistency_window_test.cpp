// The accounting inconsistency window: shown only when the online accounting recorded rows, its grid
// and row count, the printed report, and the whole way from a failing module query to the cleared
// tables.

#include "data/shared_routines.h"
#include "forms/base/speed_button.h"
#include "forms/error/inconsistency_listing.h"
#include "forms/error/inconsistency_window.h"
#include "module_fixture.h"
#include "platform/bands/document.h"
#include "platform/bands/value_format.h"
#include "platform/ui/handler_dispatch.h"

#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace varno;
using Window = TF_ProcessarContabilizacaoInconsistencia;

// What the window showed.
struct Shown {
    // Header texts of the grid's columns, read left to right.
    QStringList captions;
    // One entry per grid row, each holding that row's cell texts in column order.
    std::vector<QStringList> rows;
    // Text of L_Total, and the two window strings read straight from sEmpresaContabil and
    // sPeriodoContabil.
    QString footer;
    std::string empresa;
    std::string periodo;
};

// The texts of every page of a printed document, page numbers resolved.
QStringList printedTexts(const bands::Document& document) {
    // Walks every page in order. Text items give their own text. PageText items are resolved
    // through the document for that page, so page numbers appear as printed. Items of any other
    // kind are skipped.
    QStringList texts;
    for (int page = 0; page < document.pageCount(); ++page) {
        const bands::DisplayPage& display = document.page(page);
        for (const bands::DisplayItem& item : display.items) {
            if (item.kind == bands::ItemKind::Text)
                texts.append(display.text(item).toString());
            else if (item.kind == bands::ItemKind::PageText)
                texts.append(document.pageText(bands::PageText(item.ref), page));
        }
    }
    return texts;
}

// Numbered words, so that a lost line of the printed description shows.
QString longDescription(int length) {
    // Each word is "erro", a three-digit zero-padded number and a space, so 8 characters. For a
    // length of 300, 38 words give 304 characters, which left() cuts back to 300.
    QString text;
    for (int word = 0; text.size() < length; ++word)
        text += QStringLiteral("erro%1 ").arg(word, 3, 10, QLatin1Char('0'));
    return text.left(length);
}

// Replaces the static Window::showModal with a recorder, so no person is needed. The recorder
// snapshots the grid, then runs the optional whileShown hook, then closes the window.
class InconsistencyWindowTest : public ModuleWithHostSession {
protected:
    void SetUp() override {
        ModuleWithHostSession::SetUp();
        // The database is created once per suite, so rows from an earlier test would still be
        // pending here without this delete.
        database->exec("DELETE FROM \"VARNO_FIS.CTB_ONLINE_PENDENCIA\"");
        // showModal is static on Window and outlives this fixture, so the previous value is kept
        // and put back in TearDown.
        m_previousShowModal = Window::showModal;
        Window::showModal = [this](Window& window) {
            window.show();
            Shown seen;
            for (int column = 0; column < window.cxGrid1->columnCount(); ++column)
                seen.captions.append(window.cxGrid1->horizontalHeaderItem(column)->text());
            for (int row = 0; row < window.cxGrid1->rowCount(); ++row) {
                QStringList cells;
                for (int column = 0; column < window.cxGrid1->columnCount(); ++column)
                    cells.append(window.cxGrid1->item(row, column)->text());
                seen.rows.push_back(cells);
            }
            seen.footer = window.L_Total->text();
            seen.empresa = window.sEmpresaContabil;
            seen.periodo = window.sPeriodoContabil;
            // The snapshot is stored before whileShown runs. A hook that throws or prints
            // therefore still leaves one complete record.
            shown.push_back(seen);
            if (whileShown)
                whileShown(window);
            window.close();
        };
    }
    void TearDown() override {
        // Restored before the base TearDown releases the module.
        Window::showModal = m_previousShowModal;
        ModuleWithHostSession::TearDown();
    }

    // Inserts through the suite's test database rather than the host connection. Only the
    // description has its single quotes doubled, so user, key, especie and documento must hold no
    // quote.
    static void addPending(const std::string& user, int company, int date, const std::string& key,
                           const std::string& especie, const std::string& documento,
                           const QString& descricao) {
        QString quoted = descricao;
        quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
        database->exec("INSERT INTO \"VARNO_FIS.CTB_ONLINE_PENDENCIA\" VALUES ('" + user + "', " +
                       std::to_string(company) + ", " + std::to_string(date) + ", '" + key + "', '" +
                       especie + "', '" + documento + "', '" + quoted.toStdString() + "')");
    }
    // Has the server record the pending documents, then lists them as the error window does.
    void recordAndList() {
        // Recording must come first, because the listing reads what the server recorded.
        exec("BEGIN VARNO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;");
        listAccountingInconsistencies(F_Erro);
    }

    // One entry per showModal call. A call with nothing recorded adds none.
    std::vector<Shown> shown;
    std::function<void(Window&)> whileShown;

private:
    std::function<void(Window&)> m_previousShowModal;
};

// With no pending rows the window is built but showModal is never called.
TEST_F(InconsistencyWindowTest, NothingRecordedCreatesTheWindowWithoutShowingIt) {
    EXPECT_NO_THROW(recordAndList());
    EXPECT_TRUE(shown.empty());
}

// The main flow. Rows 121 to 123 belong to user VARNO and row 124 to OUTRO. Only VARNO's rows may
// reach the window, and only they may be cleared, so OUTRO's row checks the filter on both sides.
TEST_F(InconsistencyWindowTest, AFailingModuleQueryListsThePendingDocumentsAndLeavesNothingBehind) {
    const QString longText = longDescription(300);
    addPending("VARNO", 1, 46008, "118", "RECEBER", "DUP-118", QStringLiteral("Histórico sem contrapartida"));
    addPending("VARNO", 2, 46007, "7", "PAGAR", "NF-7", longText);
    addPending("VARNO", 1, 46007, "3", "BANCARIO", "TAR-3", QStringLiteral("Tarifa sem evento contábil"));
    addPending("OUTRO", 1, 46007, "9", "PAGAR", "NF-9", QStringLiteral("De outro usuário"));
    exec("BEGIN VARNO_FIS.PKG_CONTABILIZACAO_ONLINE.AGENDA; END;");

    // Any query of a module window now meets the online accounting's failure.
    EXPECT_FALSE(ui::HandlerDispatch::run(nullptr, [] { NomeEmpresa(1); }));

    ASSERT_EQ(shown.size(), 1u);
    const Shown& window = shown.front();
    EXPECT_EQ(window.captions,
              (QStringList{"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"}));
    // By date, then kind of document; the grid shows the first 250 characters of a description.
    ASSERT_EQ(window.rows.size(), 3u);
    EXPECT_EQ(window.rows[0],
              (QStringList{"1", "16/12/2025", "3", "BANCARIO", "TAR-3", "Tarifa sem evento contábil"}));
    // The 300-character description appears cut to its first 250 characters.
    EXPECT_EQ(window.rows[1], (QStringList{"2", "16/12/2025", "7", "PAGAR", "NF-7", longText.left(250)}));
    EXPECT_EQ(window.rows[2][4], "DUP-118");
    // "Total:" followed directly by the row count, with no space.
    EXPECT_EQ(window.footer, "Total:3");
    EXPECT_EQ(window.empresa, NomeEmpresa(1));
    // The server's date, twice.
    const QRegularExpression period(QStringLiteral("^(\\d\\d/\\d\\d/\\d{4}) a \\1$"));
    EXPECT_TRUE(period.match(QString::fromStdString(window.periodo)).hasMatch()) << window.periodo;

    // The generic error window's showModal counter stays at 0, so the failure was handled by the
    // inconsistency listing alone.
    EXPECT_EQ(errorsShown, 0) << errorText.toStdString();
    // Recorded inconsistencies and VARNO's pending rows are both gone once the window has closed.
    EXPECT_EQ(count("varno_fis.inconsistencia_contabilizacao"), 0);
    EXPECT_EQ(count("varno_fis.ctb_online_pendencia where usuario = 'VARNO'"), 0);
    EXPECT_EQ(count("varno_fis.ctb_online_pendencia"), 1) << "another user's documents stay";
    EXPECT_FALSE(NomeEmpresa(1).empty()) << "the accounting ran once";
}

// Here the error text goes straight to F_Erro's Translate with no module query. The hook throws
// while the window is open. No exception may escape, and both tables must still end empty.
TEST_F(InconsistencyWindowTest, AFailedDisplayStillClearsTheInconsistencies) {
    addPending("VARNO", 1, 46008, "118", "RECEBER", "DUP-118", QStringLiteral("Histórico sem contrapartida"));
    whileShown = [](Window&) { throw std::runtime_error("the window could not be shown"); };
    EXPECT_NO_THROW(F_Erro->Translate(nullptr, std::runtime_error("ORA-20001: CTB_ONLINE - falha")));
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(count("varno_fis.inconsistencia_contabilizacao"), 0);
    EXPECT_EQ(count("varno_fis.ctb_online_pendencia"), 0);
}

TEST_F(InconsistencyWindowTest, TheFooterCountsTheRowsWithThousandsSeparators) {
    // One statement inserts keys 1 through 1234. Row by row inserts would be much slower for this
    // count.
    database->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1234) "
                   "INSERT INTO \"VARNO_FIS.CTB_ONLINE_PENDENCIA\" "
                   "SELECT 'VARNO', 1, 46007, i, 'PAGAR', 'NF-' || i, 'Sem conta' FROM n");
    recordAndList();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front().rows.size(), 1234u);
    // 1234 shows as "1.234", with a dot as the thousands separator.
    EXPECT_EQ(shown.front().footer, "Total:1.234");
}

TEST_F(InconsistencyWindowTest, ImprimePrintsTheWholeDescriptionOnThePrinterWithoutPreview) {
    const QString longText = longDescription(300);
    addPending("VARNO", 2, 46007, "7", "PAGAR", "NF-7", longText);
    QStringList printed;
    int prints = 0;
    QString device;
    whileShown = [&](Window& window) {
        // The print routine is replaced, so nothing reaches a real printer. It counts the calls
        // and captures the texts of every page, then returns true.
        window.Relatorio.setPrintRoutine([&](const bands::Document& document, bool) {
            ++prints;
            printed = printedTexts(document);
            return true;
        });
        window.B_Imprime->click();
        // Read after the click: the report was sent to the printer device rather than to a
        // preview.
        device = window.Relatorio.deviceType();
    };
    recordAndList();

    ASSERT_EQ(prints, 1) << errorText.toStdString();
    EXPECT_EQ(device, bands::kPrinterDevice);
    const std::string empresa = NomeEmpresa(1);
    const std::string periodo = shown.front().periodo;
    // Each expected string must be one whole printed item, not just part of one.
    for (const QString& text :
         {QStringLiteral("Relação Inconsistências Contabilização"), QStringLiteral("Empresa:"),
          QString::fromStdString(empresa), QStringLiteral("Período:"), QString::fromStdString(periodo),
          QStringLiteral("Espécie"), QStringLiteral("Descrição"), QStringLiteral("2"),
          QStringLiteral("16/12/2025"), QStringLiteral("NF-7"),
          QStringLiteral("Varno - Sistemas Corporativos - RB"), QStringLiteral("Emissão:"),
          bands::formatDate(QDate::currentDate()), QStringLiteral("Pag.:"), QStringLiteral("1")})
        EXPECT_TRUE(printed.contains(text)) << text.toStdString();
    // The description prints whole, over as many lines as it needs.
    EXPECT_TRUE(printed.join(QLatin1Char(' ')).contains(longText));
    // Joined with spaces, the items contain the whole 300 characters. No single item equals them.
    EXPECT_FALSE(printed.contains(longText)) << "a description this long takes several lines";
}

} // namespace
