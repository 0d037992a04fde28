// Saves pictures of the base windows, as the window system shows them, into the folder given as the
// first argument. Run it under a display (xvfb-run) to check the look of the toolbar and buttons.
#include "forms/base/print_form5.h"
#include "forms/base/relatorio_exportar.h"
#include "forms/base/single_form5.h"
#include "lookup/numedit/num_edit.h"
#include "platform/ui/module_application.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScreen>
#include <QTest>

#include <cstdio>

namespace {

// Shows and activates the window, waits until it is exposed plus 200 ms for painting, then grabs
// the screen area the window covers. It returns false if the window is never exposed or the file
// cannot be written.
bool saveImage(QWidget& window, const QString& path) {
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    QTest::qWait(200);
    const QPixmap shot =
        window.screen()->grabWindow(0, window.x(), window.y(), window.width(), window.height());
    return shot.save(path);
}

QLabel* addLabel(QWidget* parent, const QString& text, int x, int y) {
    auto* label = new QLabel(text, parent);
    label->move(x, y);
    return label;
}

} // namespace

int main(int argc, char* argv[]) {
    // The exit code is 2 when the folder argument is missing, 1 when a picture fails and 0 on
    // success.
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    ui::ModuleApplication& application = ui::ModuleApplication::initialize();
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // Set before the forms are created, so the widgets built below use the Brazilian Portuguese
    // locale.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));

    auto& print = *application.createForm<TF_Print_Form5>();
    addLabel(&print, QStringLiteral("Empresa"), 12, 52);
    auto* company = new TNumEdit(&print);
    company->setDecimals(0);
    company->setValue(12345);
    company->setGeometry(90, 48, 70, 21);
    addLabel(&print, QStringLiteral("Período"), 12, 80);
    auto* period = new QLineEdit(QStringLiteral("01/01/2026"), &print);
    period->setGeometry(90, 76, 80, 21);
    auto* detail = new QCheckBox(QStringLiteral("Quebra por Conta Contábil"), &print);
    detail->move(90, 108);

    auto& single = *application.createForm<TF_Single_Form5>();
    single.setWindowTitle(QStringLiteral("Processar Contabilização"));
    addLabel(&single, QStringLiteral("Nenhuma inconsistência selecionada."), 12, 60);

    auto& export_ = *application.createForm<TF_RelatorioExportar>();

    // Focus goes to the period field before the first picture, so that picture shows a focused
    // field.
    period->setFocus();
    // The && chain stops at the first failure, so no later picture is taken once one fails.
    const bool saved = saveImage(print, folder.filePath(QStringLiteral("tf_print_form5.png"))) &&
                       saveImage(single, folder.filePath(QStringLiteral("tf_single_form5.png"))) &&
                       saveImage(export_, folder.filePath(QStringLiteral("tf_relatorioexportar.png")));
    // The application is destroyed before returning, whatever the result.
    ui::ModuleApplication::destroy();
    return saved ? 0 : 1;
}
