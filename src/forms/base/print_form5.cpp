/*
 * Builds the report parameter window and runs its actions. The constructor sets up the toolbar
 * buttons, the translations and the click bindings. FormCreate then copies the bindings into the
 * handlers that the guarded clicks call. Preview hands the report to the installed presenter. The
 * export helpers write a report to PDF or a query to a spreadsheet and report the outcome in a
 * message box. exportar_relatorio opens the export dialog, which calls back into a print window's
 * export methods.
 */
#include "forms/base/print_form5.h"

#include "forms/base/relatorio_exportar.h"
#include "forms/base/report_preview.h"
#include "forms/base/speed_button.h"
#include "forms/export/office_suite.h"
#include "forms/export/spreadsheet_export.h"
#include "platform/bands/report.h"
#include "platform/ui/abort.h"
#include "platform/ui/field_exit.h"
#include "platform/ui/handler_dispatch.h"
#include "platform/ui/hourglass_cursor.h"
#include "platform/ui/message_box.h"
#include "platform/ui/module_application.h"
#include "platform/ui/translation.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QPrintDialog>

#include <memory>

namespace {

// Sets a flag for the life of a scope, clearing it also when the scope ends by an exception.
class FlagScope {
public:
    // The flag is set on construction so that any nested guarded click sees it at once.
    explicit FlagScope(bool& flag) : m_flag(flag) { m_flag = true; }
    // Clearing in the destructor means that an exception thrown from the handler still leaves the
    // guard open for the next click.
    ~FlagScope() { m_flag = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& m_flag;
};

// Asks before an existing file is written over; true when the export may go on.
bool maySaveOver(const QString& caminho) {
    // A new path needs no question. Only an existing file prompts, and any answer other than Yes
    // stops the export.
    if (!QFileInfo::exists(caminho))
        return true;
    return ui::messageDlg(
               QStringLiteral("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?"),
               ui::MsgDlgType::Warning, {ui::MsgDlgBtn::Yes, ui::MsgDlgBtn::No}) == ui::MsgDlgBtn::Yes;
}

// `notice`, when there is one, follows on a line of its own (rows spread over several worksheets).
QString withNotice(const QString& message, const std::string& notice) {
    // An empty notice leaves the message unchanged. Otherwise the notice is appended after CR LF,
    // the line break these message texts use throughout.
    return notice.empty() ? message : message + QStringLiteral("\r\n") + QString::fromStdString(notice);
}

void reportExported(const std::string& notice = {}) {
    ui::messageDlg(withNotice(QStringLiteral("Relatório exportado com sucesso"), notice),
                   ui::MsgDlgType::Information, {ui::MsgDlgBtn::OK});
}

} // namespace

TF_Print_Form5::TF_Print_Form5(QWidget* parent) : forms::TForm(parent), m_toolbar(this) {
    setObjectName(QStringLiteral("F_Print_Form5"));
    setWindowTitle(QStringLiteral("Relatorio"));
    // There are no minimise or maximise buttons; only the title, the system menu and the close
    // button remain.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
    // Key preview lets FormKeyPress see Enter before the focused field does.
    SetKeyPreview(true);

    Panel_ToolBar = m_toolbar.Panel_ToolBar;
    Panel_TopToolBar = m_toolbar.Panel_TopToolBar;
    ToolBar1 = m_toolbar.ToolBar1;
    Bevel_Panel = m_toolbar.Bevel_Panel;
    AlignTop(Panel_ToolBar);

    B_Visualiza = m_toolbar.addButton(QStringLiteral("B_Visualiza"), QStringLiteral("&Visualiza"),
                                      QStringLiteral("Exibir o relatório em vídeo"), forms::Glyph::View);
    B_Imprime = m_toolbar.addButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                                    QStringLiteral("Imprimir o relatório"), forms::Glyph::Print);
    B_Exportar = m_toolbar.addButton(QStringLiteral("B_Exportar"), QStringLiteral("E&xportar"),
                                     QStringLiteral("Exportar"), forms::Glyph::Export);
    B_Envia = m_toolbar.addButton(QStringLiteral("B_Envia"), QStringLiteral("&Envia"),
                                  QStringLiteral("Enviar E-mail"), forms::Glyph::Send);
    B_Sair = m_toolbar.addButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                                 QStringLiteral("Fechar a janela"), forms::Glyph::Exit);
    ToolButton1 = m_toolbar.addDivider(QStringLiteral("ToolButton1"));
    // Both buttons are created but start hidden.
    B_Exportar->setVisible(false);
    B_Envia->setVisible(false);

    // The lambda captures this, so the virtual call is resolved at click time and reaches a
    // subclass override. A direct virtual call made during construction would reach only the base
    // version.
    m_visualizaBinding = [this](QObject* sender) { B_VisualizaClick(sender); };
    m_imprimeBinding = [this](QObject* sender) { B_ImprimeClick(sender); };
    // The buttons call the Evento handlers, not the bindings. Until FormCreate copies the bindings
    // over, those handlers are empty and a click runs nothing.
    ui::bindHandler(B_Visualiza, &QToolButton::clicked, this,
                    [this] { GuardedClick(B_Visualiza, EventoVisualizaFilho); });
    ui::bindHandler(B_Imprime, &QToolButton::clicked, this,
                    [this] { GuardedClick(B_Imprime, EventoImprimeFilho); });
    ui::bindHandler(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(B_Sair); });

    // Created before AddTranslations, which dereferences it.
    siLang_F_Print_Form5 = new ui::Translation(this, QStringLiteral("siLang_F_Print_Form5"));
    AddTranslations();

    SetFixedBorder(true);
    SetClientSize(481, 199);
}

void TF_Print_Form5::AddTranslations() {
    using ui::TranslatedProperty;
    ui::Translation& table = *siLang_F_Print_Form5;
    // An empty component name addresses the window itself. Each entry lists Portuguese, Spanish
    // and English, in that order.
    table.add({}, TranslatedProperty::Caption, {"Relatorio", "Reporte", "Report"});
    table.add("B_Visualiza", TranslatedProperty::Caption, {"&Visualiza", "&Ver", "&View"});
    table.add("B_Imprime", TranslatedProperty::Caption, {"&Imprime", "&Imprime", "&Print"});
    table.add("B_Envia", TranslatedProperty::Caption, {"&Envia", "&Envia", "&Send"});
    table.add("B_Sair", TranslatedProperty::Caption, {"&Sair", "&Salir", "E&xit"});
    table.add("B_Visualiza", TranslatedProperty::Hint,
              {"Exibir o relatório em vídeo", "Vea el informe en video", "View the report on video"});
    table.add("B_Imprime", TranslatedProperty::Hint,
              {"Imprimir o relatório", "Imprimir el informe", "Print the report"});
    table.add("B_Envia", TranslatedProperty::Hint, {"Enviar E-mail", "Enviar correo", "Send E-mail"});
    table.add("B_Sair", TranslatedProperty::Hint,
              {"Fechar a janela", "Cierre la ventana", "Close the window"});
    // Fonts are given for Portuguese only; the other languages keep them.
    for (const char* component : {"", "B_Visualiza", "B_Imprime", "B_Exportar", "B_Envia", "B_Sair"})
        table.add(QString::fromLatin1(component), TranslatedProperty::FontName, {"MS Sans Serif", {}, {}});
}

QPrintDialog* TF_Print_Form5::PrintDialog1() {
    // Built on first request with the window as its Qt parent. It is created at most once and
    // destroyed with the window.
    if (!m_printDialog) {
        m_printDialog = new QPrintDialog(this);
        m_printDialog->setObjectName(QStringLiteral("PrintDialog1"));
    }
    return m_printDialog;
}

void TF_Print_Form5::FormCreate(QObject*) {
    // Flushes pending paint and other non-input events. User input is excluded so that no click is
    // processed before the handlers below are installed.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    EventoVisualizaFilho = m_visualizaBinding;
    EventoImprimeFilho = m_imprimeBinding;
    m_botaoClicado = false;
}

void TF_Print_Form5::FormKeyPress(QObject*, QChar& Key) {
    EnterAsTab(Key, false);
}

void TF_Print_Form5::B_SairClick(QObject*) {
    close();
}

void TF_Print_Form5::GuardedClick(QObject* button, const ClickHandler& handler) {
    // Runs before the guard test, so even a dropped click takes the focus off the field being
    // edited.
    ui::FieldExit::LeaveFocusedField(this);
    // This check comes before the FlagScope is made. A dropped click therefore never clears the
    // flag that the running click still holds.
    if (m_botaoClicado)
        ui::abortSilently();
    FlagScope running(m_botaoClicado);
    // An empty handler makes the click do nothing, although the flag is still set and then
    // cleared.
    if (handler)
        handler(button);
}

void TF_Print_Form5::Preview(QObject* Sender, bands::Report& Report) {
    // Delegates to the installed presenter, or to the engine's screen preview when none is
    // installed.
    forms::presentPreview(Sender, Report);
}

void TF_Print_Form5::exportar_relatorio(db::Query& Q_Registro, bands::Report& ppRelatorio,
                                        int NumeroTotalColunas) {
    // The unique_ptr deletes the dialog when exec returns or throws.
    const std::unique_ptr<TF_RelatorioExportar> F_RelatorioExportar(
        ui::createModuleForm<TF_RelatorioExportar>());
    // These are pointers to the caller's objects, so those objects must outlive the modal exec
    // below.
    F_RelatorioExportar->Q_Registro = &Q_Registro;
    F_RelatorioExportar->ppRelatorio = &ppRelatorio;
    F_RelatorioExportar->NumeroTotalColunas = NumeroTotalColunas;
    F_RelatorioExportar->exec();
}

void TF_Print_Form5::exportar_excel2(db::Query& Q_Registro, const QString& caminho) {
    try {
        // Unlike exportar_excel, this path asks no question before writing to caminho.
        const varno::SpreadsheetSummary written =
            varno::exportToSpreadsheet(Q_Registro, caminho.toStdString());
        const auto answer = ui::messageBox(
            withNotice(QStringLiteral("Exportação concluída! "), varno::sheetsNotice(written)) +
                QStringLiteral("\r\nDeseja visualizar a planilha?"),
            QStringLiteral(".:: Processo Concluído ::."), ui::MsgDlgType::Confirmation,
            {ui::MsgDlgBtn::Yes, ui::MsgDlgBtn::No});
        // Only an explicit Yes opens the spreadsheet.
        if (answer == ui::MsgDlgBtn::Yes)
            AbrePlanilha(caminho);
    } catch (const std::exception&) {
        // Any std::exception thrown while writing or opening ends here, and its own text is not
        // shown.
        ui::messageDlg(
            QStringLiteral("Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: "
                           "Office ou OpenOffice."),
            ui::MsgDlgType::Information, {ui::MsgDlgBtn::OK});
    }
}

void TF_Print_Form5::AbrePlanilha(const QString& caminho) {
    // Returns quietly when the suite has opened the file. Only a failed start shows the warning.
    if (varno::openInOfficeSuite(caminho))
        return;
    ui::messageBox(QStringLiteral("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r\n"
                                  "Verifique se algum destes softwares estão instalado!"),
                   QStringLiteral(".:: Advertência ::."), ui::MsgDlgType::Warning, {ui::MsgDlgBtn::OK});
}

void TF_Print_Form5::exportar_pdf(bands::Report& ppRelatorio, const QString& caminho) {
    if (!maySaveOver(caminho))
        return;
    // The output file name is set and the print dialog is turned off, so print() writes straight
    // to caminho without asking.
    ppRelatorio.setDeviceType(bands::kPdfFileDevice);
    ppRelatorio.setOutputFileName(caminho);
    ppRelatorio.setShowPrintDialog(false);
    ppRelatorio.print();
    // Shown only after print() returns. An exception from print() skips the message and propagates
    // to the caller.
    reportExported();
}

void TF_Print_Form5::exportar_excel(db::Query& Q_Registro, const QString& caminho, int NumeroTotalColunas) {
    if (!maySaveOver(caminho))
        return;
    varno::SpreadsheetSummary written;
    {
        // The hourglass lives only for the export block, so it is gone before the success message
        // appears.
        ui::HourglassCursor hourglass;
        written = varno::exportTextsToSpreadsheet(Q_Registro, caminho.toStdString(), NumeroTotalColunas);
    }
    // The summary becomes the notice line shown under the success text.
    reportExported(varno::sheetsNotice(written));
}
