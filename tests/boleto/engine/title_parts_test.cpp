// The parts few titles fill (guarantor, Pix data) behave as parts held by value.

#include "boleto/engine/model.h"

#include <gtest/gtest.h>

namespace boleto {
namespace {

TEST(BoletoTitleParts, CopiesOwnTheirParts) {
    TBolTitulo original;
    original.SacadoAvalista.edit().Nome = "Avalista Original";
    original.QrCodePIX.edit().QrCode = "pix original";

    TBolTitulo copia = original;
    TBolTitulo atribuido;
    atribuido = original;
    copia.SacadoAvalista.edit().Nome = "Avalista da Copia";
    original.QrCodePIX.edit().QrCode = "pix alterado";

    EXPECT_EQ(original.SacadoAvalista->Nome, "Avalista Original");
    EXPECT_EQ(copia.SacadoAvalista->Nome, "Avalista da Copia");
    EXPECT_EQ(copia.QrCodePIX->QrCode, "pix original");
    EXPECT_EQ(atribuido.SacadoAvalista->Nome, "Avalista Original");
    EXPECT_EQ(atribuido.QrCodePIX->QrCode, "pix original");
}

TEST(BoletoTitleParts, UnfilledPartsReadAsDefaultsWhateverOtherTitlesHold) {
    TBolTitulo preenchido;
    preenchido.EmissaoQrCode.edit().Gerar = 1;
    preenchido.EmissaoQrCode.edit().ChavePIX = "chave";
    preenchido.SacadoAvalista.edit().TipoInscricao = tiPessoaJuridica;

    const TBolTitulo vazio;
    EXPECT_EQ(vazio.EmissaoQrCode->Gerar, 0);
    EXPECT_EQ(vazio.EmissaoQrCode->ChavePIX, "");
    EXPECT_TRUE(vazio.EmissaoQrCode->Vencimento.isZero());
    EXPECT_EQ(vazio.SacadoAvalista->TipoInscricao, tiPessoaFisica);
    EXPECT_EQ(vazio.QrCodePIX->QrCode, "");
}

} // namespace
} // namespace boleto
