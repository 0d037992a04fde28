// Preview of a slip in a window application: the preview dialog opens with the print job's title.

#include "boleto/engine/banks.h"
#include "title_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QTimer>

namespace boleto {
namespace {

TEST(BoletoSlipPreview, OpensThePreviewWithTheJobTitle) {
    int argc = 1;
    char nome[] = "boleto_slip_preview_test";
    char* argv[] = {nome, nullptr};
    QApplication aplicacao(argc, argv);
    registerBanks();
    TBolTitulo titulo = test::sampleTitle("341");

    QString tituloDaJanela;
    bool eraPreview = false;
    QTimer::singleShot(0, [&] {
        QWidget* janela = QApplication::activeModalWidget();
        eraPreview = qobject_cast<QPrintPreviewDialog*>(janela) != nullptr;
        if (janela) {
            tituloDaJanela = janela->windowTitle();
            janela->close();
        }
    });
    titulo.Visualizar();
    EXPECT_TRUE(eraPreview);
    EXPECT_EQ(tituloDaJanela.toStdString(),
              " Cobrança - NF-4471  Banco Itaú S.A. - Sacado: Maria da Conceição Souza");
}

} // namespace
} // namespace boleto
