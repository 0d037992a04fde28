/*
 * Tests the export dialog TF_RelatorioExportar and the export entry points of TF_Print_Form5. Each
 * fixture test shows a dialog wired to a host query of companies and to an in-memory one-row
 * report whose before-print hook counts productions. A ModalWatcher handles every modal window.
 * Message boxes are recorded in boxes and answered from a queue of captions, file dialogs are
 * driven directly, and anything else counts as a failure and is closed. OpeningTheSpreadsheet
 * points PATH at an empty folder, which may hold a libreoffice script that records its arguments,
 * to check both the launch command and the warning when nothing starts.
 */
#include "forms/base/print_form5.h"
#include "forms/base/relatorio_exportar.h"
#include "forms/base/speed_button.h"
#include "forms/base/toolbar_glyphs.h"
#include "modal_watcher.h"
#include "platform/bands/memory_data_source.h"
#include "platform/bands/report.h"
#include "platform/db/query.h"
#include "test_database.h"
#include "workbook_reader.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// A message box as the user saw it.
struct Box {
    // Window title and body text of one box, in the order the boxes appeared.
    QString title;
    QString text;
};

// A modal window the test did not expect: reported and closed, so the test goes on.
void unexpected(QWidget* modal) {
    // Closing ends the modal loop, so the call that opened the window returns and the test can go
    // on.
    ADD_FAILURE() << "unexpected window " << modal->metaObject()->className();
    modal->close();
}

// Clicks the button of a message box whose caption, without its accelerator, is `caption`.
void clickButton(QMessageBox* box, const QString& caption) {
    // Stops at the first match after stripping '&', so "No" also matches "&No".
    for (QAbstractButton* button : box->buttons()) {
        if (button->text().remove(QLatin1Char('&')) == caption) {
            button->click();
            return;
        }
    }
    ADD_FAILURE() << "no button " << caption.toStdString() << " on " << box->text().toStdString();
    // Rejecting still ends the box's modal loop when no caption matched.
    box->reject();
}

// Members are destroyed in reverse order, so dialog goes before report and query, which it holds
// only as pointers.
class ExportDialog : public ::testing::Test {
protected:
    static void SetUpTestSuite() { database = new varno::testing::TestDatabase(); }
    static void TearDownTestSuite() { delete database; }

    void SetUp() override {
        // The host connection must be open before a query can use the "HOST" database name.
        host = varno::testing::openHostConnection(*database);
        query.setDatabaseName("HOST");
        query.setSql({"select codigo_empresa, razao_social from varno_fis.empresa order by codigo_empresa"});
        query.open();

        report.setDataSource(&source);
        // productions rises once per report production, which tells whether the report was
        // actually written.
        report.setBeforePrint([this] { ++productions; });
        report.detail().setHeight(5);
        report.detail().add<bands::DBText>("n", QRectF(0, 0, 30, 5), "N");
        // A single band field N over a single data row: enough for the report to produce
        // something.
        source.addRow({1});

        dialog.Q_Registro = &query;
        dialog.ppRelatorio = &report;
        dialog.show();
        // Waits until the dialog is really on screen, so that later clicks and focus checks hold.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }

    QString file(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }

    // Clicks "&Salvar", answering each message box with the next of `answers` and keeping what it said.
    void save(QStringList answers = {}) {
        ModalWatcher watcher([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box)
                return unexpected(modal);
            boxes.push_back({box->windowTitle(), box->text()});
            clickButton(box, answers.isEmpty() ? QStringLiteral("OK") : answers.takeFirst());
        });
        // The watcher lives only for this click and is destroyed when save returns.
        dialog.B_Localiza->click();
    }

    static varno::testing::TestDatabase* database;
    std::unique_ptr<db::Database> host;
    QTemporaryDir folder;
    db::Query query;
    bands::MemoryDataSource source{{"N"}};
    bands::Report report;
    int productions = 0;
    TF_RelatorioExportar dialog;
    std::vector<Box> boxes;
};
varno::testing::TestDatabase* ExportDialog::database = nullptr;

TEST_F(ExportDialog, ShowsAsExportWithExcelChosen) {
    EXPECT_EQ(dialog.windowTitle(), "Exportar");
    EXPECT_EQ(dialog.B_Localiza->text(), "&Salvar");
    EXPECT_FALSE(dialog.b_detalhe->isVisible());
    EXPECT_FALSE(dialog.b_imprime->isVisible());
    EXPECT_EQ(dialog.cxComboFormaExportar->currentText(), "Excel");
    EXPECT_NE(dialog.F_Print_Form5, nullptr);
    EXPECT_FALSE(dialog.F_Print_Form5->isVisible());
}

// "Salvar" and the file button each show a picture of their own, neither of them the search glyph.
TEST_F(ExportDialog, SaveAndFileButtonsShowTheirOwnPictures) {
    // Renders each icon at 16 by 16 pixels so that icons can be compared as images.
    const auto picture = [](const QIcon& icon) { return icon.pixmap(16, 16).toImage(); };
    const QImage save = picture(dialog.B_Localiza->icon());
    const QImage file = picture(dialog.b_arquivo->icon());
    const QImage find = picture(forms::toolbarGlyph(forms::Glyph::Find));
    EXPECT_FALSE(save.isNull());
    EXPECT_FALSE(file.isNull());
    EXPECT_NE(save, find);
    EXPECT_NE(file, find);
    EXPECT_NE(save, file);
}

TEST_F(ExportDialog, AFileChosenWithoutExtensionGetsXlsx) {
    ModalWatcher watcher([&](QWidget* modal) {
        auto* chooser = qobject_cast<QFileDialog*>(modal);
        // The save dialog's name field is found by its object name, and the dialog is driven
        // directly.
        auto* name = modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!chooser || !name)
            return unexpected(modal);
        chooser->setDirectory(folder.path());
        name->setText(QStringLiteral("movimento")); // typed without an extension
        static_cast<QDialog*>(chooser)->accept();   // the save dialog's own accept, protected in its class
    });
    dialog.b_arquivo->click();
    // A name typed without an extension gets ".xlsx" appended.
    EXPECT_EQ(dialog.caminho->text(), file("movimento.xlsx"));
}

TEST_F(ExportDialog, AnEmptyPathIsRefusedAndWritesNothing) {
    save();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Não foi informado o caminho para salvar o arquivo. Por favor, verifique!");
    // The refusal moves focus to the path field.
    EXPECT_EQ(dialog.focusWidget(), dialog.caminho);
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
    EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open";
}

TEST_F(ExportDialog, PdfAppendsItsExtensionAndAsksBeforeWritingOver) {
    dialog.cxComboFormaExportar->setCurrentText("PDF");
    dialog.caminho->setText(file("movimento.pdf"));
    save();
    const QString written = file("movimento.pdf.pdf");
    QFile pdf(written);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << "the extension is appended to whatever the path holds";
    // The file starts with the PDF signature, so a real PDF was written.
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Relatório exportado com sucesso");
    EXPECT_EQ(report.deviceType(), bands::kPdfFileDevice) << "the report keeps the PDF device";

    boxes.clear();
    // The file now exists, so a question box comes first. Answering "No" stops before the report
    // is produced, and productions stays at 1.
    save({"No"});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?");
    EXPECT_EQ(productions, 1) << "No writes nothing";

    boxes.clear();
    // "Yes" overwrites the file, then "OK" closes the success box: two boxes, and one more
    // production.
    save({"Yes", "OK"});
    EXPECT_EQ(productions, 2);
    EXPECT_EQ(boxes.size(), 2u);
}

TEST_F(ExportDialog, ExcelWritesTheRowsAndOffersToOpenThem) {
    dialog.caminho->setText(file("empresas.xlsx"));
    save({"No"});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, ".:: Processo Concluído ::.");
    EXPECT_EQ(boxes[0].text, "Exportação concluída! \r\nDeseja visualizar a planilha?");
    // The export reads the query through to its end.
    EXPECT_TRUE(query.eof());

    // Saving again writes the same single sheet: earlier saves leave no empty sheets behind.
    save({"No"});
    const std::string workbook = readWorkbook(file("empresas.xlsx").toStdString());
    // rfind at position 0 tests a prefix: the dump starts with a sheet list holding only
    // 'Relatório'.
    EXPECT_EQ(workbook.rfind("['Relatório']", 0), 0u) << workbook;
    EXPECT_NE(workbook.find("('str', 'CODIGO_EMPRESA'), ('str', 'RAZAO_SOCIAL')"), std::string::npos)
        << workbook;
    // An int cell holding a codigo_empresa value from the demo data.
    EXPECT_NE(workbook.find("('int', 150)"), std::string::npos) << workbook;
}

TEST_F(ExportDialog, AnyExcelFailureIsOneMessage) {
    // A folder that cannot exist, so the write fails whatever the machine.
    dialog.caminho->setText(QStringLiteral("/nonexistent-folder/empresas.xlsx"));
    save();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(
        boxes[0].text,
        "Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice.");
}

// The office suite is looked up on PATH: a stand-in that records how it was started, or nothing at all.
class OpeningTheSpreadsheet : public ExportDialog {
protected:
    // Only folder/bin is on PATH, so no office suite installed on the system can be found.
    void SetUp() override {
        ExportDialog::SetUp();
        savedPath = qgetenv("PATH");
        QDir(folder.path()).mkdir("bin");
        qputenv("PATH", file("bin").toLocal8Bit());
        dialog.caminho->setText(file("empresas.xlsx"));
    }
    // PATH is process-wide, so it is restored for the tests that follow.
    void TearDown() override { qputenv("PATH", savedPath); }

    void installOfficeSuite() {
        QFile suite(file("bin/libreoffice"));
        ASSERT_TRUE(suite.open(QIODevice::WriteOnly));
        // The script writes its own arguments to the file "started".
        suite.write(QStringLiteral("#!/bin/sh\necho \"$@\" > '%1'\n").arg(file("started")).toUtf8());
        // Without the owner's execute bit the script could not be started from PATH.
        suite.setPermissions(suite.permissions() | QFileDevice::ExeOwner);
    }

    QByteArray savedPath;
};

TEST_F(OpeningTheSpreadsheet, OpensItInTheOfficeSuite) {
    installOfficeSuite();
    // "Yes" to the offer to view the spreadsheet starts the program.
    save({"Yes"});
    EXPECT_EQ(boxes.size(), 1u) << "no warning";
    QFile started(file("started"));
    // The started file may appear only after save returns, so this waits up to five seconds for
    // it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return started.exists() && started.size() > 0; }, 5000));
    ASSERT_TRUE(started.open(QIODevice::ReadOnly));
    // The suite is started with "--calc" followed by the workbook path.
    EXPECT_EQ(started.readAll().trimmed(), ("--calc " + file("empresas.xlsx")).toUtf8());
}

TEST_F(OpeningTheSpreadsheet, WarnsWhenNoProgramCanOpenIt) {
    // The first box is the offer to view; the second is the warning, because nothing on PATH could
    // be started.
    save({"Yes"});
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].title, ".:: Advertência ::.");
    EXPECT_EQ(boxes[1].text, "Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r\n"
                             "Verifique se algum destes softwares estão instalado!");
}

TEST(ExportFacility, OpensTheDialogModallyForTheQueryAndReport) {
    db::Query query;
    bands::Report report;
    TF_Print_Form5 window;
    int opened = 0;
    ModalWatcher watcher([&](QWidget* modal) {
        auto* dialog = qobject_cast<TF_RelatorioExportar*>(modal);
        if (!dialog)
            return unexpected(modal);
        EXPECT_EQ(dialog->Q_Registro, &query);
        EXPECT_EQ(dialog->ppRelatorio, &report);
        EXPECT_EQ(dialog->NumeroTotalColunas, 7);
        ++opened;
        dialog->close();
    });
    // Returns only after the watcher has closed the modal dialog, so opened is already 1 here.
    window.exportar_relatorio(query, report, 7);
    EXPECT_EQ(opened, 1);
}

TEST(ExportFacility, ExcelByTextAsksBeforeWritingOver) {
    QTemporaryDir folder;
    const QString path = folder.filePath("existente.xlsx");
    QFile existing(path);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("guardado");
    existing.close();

    db::Query query;
    TF_Print_Form5 window;
    ModalWatcher watcher([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box)
            return unexpected(modal);
        clickButton(box, QStringLiteral("No"));
    });
    // Answering "No" to the overwrite question leaves the existing bytes unchanged.
    window.exportar_excel(query, path, 0);
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), "guardado");
}

} // namespace
