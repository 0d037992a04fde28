/*
 * Builds the export dialog on top of the consultation window. The search button becomes Save,
 * detail and print are hidden, and a format combo, a path edit and a file-picker button are added.
 * Saving checks that a path was given, then calls the PDF or spreadsheet export of a print window
 * that the dialog creates and deletes itself. The opener must set the query and report pointers
 * before any save.
 */
#include "forms/base/relatorio_exportar.h"

#include "forms/base/print_form5.h"
#include "forms/base/speed_button.h"
#include "forms/base/toolbar_glyphs.h"
#include "platform/ui/handler_dispatch.h"
#include "platform/ui/message_box.h"
#include "platform/ui/module_application.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

// These are indexes into the combo's items, in the order in which they are added below.
constexpr int kExcel = 0;
constexpr int kPdf = 1;

QLabel* newLabel(QWidget* parent, const QString& caption, int left, int top) {
    auto* label = new QLabel(caption, parent);
    label->move(left, top);
    // Sizes the label to its caption, since only its position is given.
    label->adjustSize();
    return label;
}

} // namespace

TF_RelatorioExportar::TF_RelatorioExportar(QWidget* parent) : TF_Consult_Form5(parent) {
    setObjectName(QStringLiteral("F_RelatorioExportar"));
    setWindowTitle(QStringLiteral("Exportar"));
    B_Localiza->setText(QStringLiteral("&Salvar"));
    B_Localiza->setToolTip(QStringLiteral("Salvar"));
    B_Localiza->setIcon(forms::toolbarGlyph(forms::Glyph::Save));
    b_detalhe->setVisible(false);
    b_imprime->setVisible(false);

    newLabel(this, QStringLiteral("Formato"), 16, 52);
    cxComboFormaExportar = new QComboBox(this);
    cxComboFormaExportar->setObjectName(QStringLiteral("cxComboFormaExportar"));
    cxComboFormaExportar->addItems({QStringLiteral("Excel"), QStringLiteral("PDF")});
    cxComboFormaExportar->setGeometry(16, 68, 145, 21);

    newLabel(this, QStringLiteral("Caminho"), 16, 100);
    caminho = new QLineEdit(this);
    caminho->setObjectName(QStringLiteral("caminho"));
    caminho->setGeometry(16, 116, 331, 21);

    b_arquivo = new QToolButton(this);
    b_arquivo->setObjectName(QStringLiteral("b_arquivo"));
    b_arquivo->setAutoRaise(true);
    b_arquivo->setIcon(forms::toolbarGlyph(forms::Glyph::Folder));
    b_arquivo->setFocusPolicy(Qt::NoFocus);
    b_arquivo->setGeometry(351, 115, 23, 23);
    ui::bindHandler(b_arquivo, &QToolButton::clicked, this, [this] { b_arquivoClick(b_arquivo); });

    SaveDialog1 = new QFileDialog(this);
    SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
    // The suffix is appended only when the chosen name has none.
    SaveDialog1->setDefaultSuffix(QStringLiteral("xlsx"));
    // The picker itself never asks about an existing file.
    SaveDialog1->setOption(QFileDialog::DontConfirmOverwrite);

    SetClientSize(489, 168);
    // A separate print window is created to host the export methods; it is never shown here.
    F_Print_Form5 = ui::createModuleForm<TF_Print_Form5>();
}

TF_RelatorioExportar::~TF_RelatorioExportar() {
    // data() gives the raw pointer. If the window was already deleted elsewhere, the pointer is
    // null and the delete does nothing.
    delete F_Print_Form5.data();
}

void TF_RelatorioExportar::FormShow(QObject* Sender) {
    TF_Consult_Form5::FormShow(Sender);
    // Every show resets the format to Excel, after the base class's show handling.
    cxComboFormaExportar->setCurrentIndex(kExcel);
}

void TF_RelatorioExportar::b_arquivoClick(QObject*) {
    // A cancelled picker leaves the typed path unchanged.
    if (SaveDialog1->exec() == QDialog::Accepted && !SaveDialog1->selectedFiles().isEmpty())
        caminho->setText(SaveDialog1->selectedFiles().constFirst());
}

void TF_RelatorioExportar::B_LocalizaClick(QObject* Sender) {
    // The base handling runs first, then the path check.
    TF_Consult_Form5::B_LocalizaClick(Sender);
    // An empty path stops the save and puts the focus back in the edit.
    if (caminho->text().isEmpty()) {
        ui::messageDlg(
            QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"),
            ui::MsgDlgType::Information, {ui::MsgDlgBtn::OK});
        caminho->setFocus();
        return;
    }
    // For PDF, ".pdf" is appended to the typed path; the spreadsheet uses the path exactly as
    // typed. Each branch dereferences a pointer set by the opener, so that pointer must be set.
    if (cxComboFormaExportar->currentIndex() == kPdf)
        F_Print_Form5->exportar_pdf(*ppRelatorio, caminho->text() + QStringLiteral(".pdf"));
    else
        F_Print_Form5->exportar_excel2(*Q_Registro, caminho->text());
}
