/*
 * Checks the field maps built by iniciarMapasPlugBoleto and read through mapaPlugBoleto: four of
 * the five slots hold items and Reservado stays empty. Title items keep a fixed order and are
 * keyed by their dataset column, while the Cedente and ContaConvenio items are keyed by their API
 * name and have no dataset column. Lookup by key ignores letter case and returns the first match.
 * The maps exist only between iniciarMapasPlugBoleto and finalizarMapasPlugBoleto, and calling
 * either one again is allowed.
 */
#include "boleto/fieldmap/mapas_plugboleto.h"

#include <gtest/gtest.h>

namespace boleto::fieldmap {
namespace {

using enum TJSONTipoCampo;

// Each test gets maps built fresh in SetUp and freed in TearDown, so an item edited in one test is
// never seen by the next.
class MapasPlugBoleto : public ::testing::Test {
protected:
    void SetUp() override { iniciarMapasPlugBoleto(); }
    void TearDown() override { finalizarMapasPlugBoleto(); }

    // Dereferences the slot pointer, which is non-null only while the maps are built, so this may
    // be called only between SetUp and TearDown.
    static MapaCampos& mapa(SlotMapa slot) { return *mapaPlugBoleto(slot); }
};

TEST_F(MapasPlugBoleto, FourSlotsAreFilledAndTheFifthStaysEmpty) {
    // Counts per slot: 59 title items, 1 printing item, 11 beneficiary items, 25 account items, 0
    // reserved.
    EXPECT_EQ(mapa(SlotMapa::Titulo).quantidade(), 59);
    EXPECT_EQ(mapa(SlotMapa::Impressao).quantidade(), 1);
    EXPECT_EQ(mapa(SlotMapa::Cedente).quantidade(), 11);
    EXPECT_EQ(mapa(SlotMapa::ContaConvenio).quantidade(), 25);
    EXPECT_EQ(mapa(SlotMapa::Reservado).quantidade(), 0);
}

TEST_F(MapasPlugBoleto, TitleItemsKeepTheirOrderAndTheKeyIsTheDatasetColumn) {
    struct Esperado {
        int indice;
        const char* coluna;
        TJSONTipoCampo tipo;
        const char* campoApi;
    };
    // Indices 25 and 57 both have an empty column, so two title items share the key "", and the
    // lookup test depends on 25 being the earlier one.
    const Esperado casos[] = {
        {0, "LOCAL_PAGAMENTO", tpString, "TituloLocalPagamento"},
        {13, "SacadoEnderecoPais", tpString, "SacadoEnderecoPais"},
        {22, "VALOR", tpMoney, "TituloValor"},
        {25, "", tpString, "TituloCodDesconto"},
        {26, "DATA_DESCONTO", tpString, "TituloDataDesconto"},
        {37, "CODIGO_PROTESTO", tpString, "titulocodprotesto"},
        {57, "", tpString, "TituloTipoCobranca"},
        {58, "hibrido", tpBoolean, "hibrido"},
    };
    const MapaCampos& titulo = mapa(SlotMapa::Titulo);
    for (const Esperado& caso : casos) {
        SCOPED_TRACE(caso.indice);
        EXPECT_EQ(titulo.chave(caso.indice), caso.coluna);
        EXPECT_EQ(titulo.item(caso.indice).NomeColunaDataSet, caso.coluna);
        EXPECT_EQ(titulo.item(caso.indice).TipoDoCampoJSON, caso.tipo);
        EXPECT_EQ(titulo.item(caso.indice).NomeColunaAPI, caso.campoApi);
    }
    // Every title item's key equals its NomeColunaDataSet, including the empty ones.
    for (int i = 0; i < titulo.quantidade(); ++i)
        EXPECT_EQ(titulo.chave(i), titulo.item(i).NomeColunaDataSet) << i;
}

TEST_F(MapasPlugBoleto, LookupFindsTheFirstItemUnderAKeyWhateverTheLetterCase) {
    const MapaCampos& titulo = mapa(SlotMapa::Titulo);
    // Returns index 25 (TituloCodDesconto), not index 57, because the lookup stops at the first
    // match in order.
    ASSERT_NE(titulo.localizar(""), nullptr);
    EXPECT_EQ(titulo.localizar("")->NomeColunaAPI, "TituloCodDesconto");
    // Lowercase "codigo_protesto" finds the item stored as "CODIGO_PROTESTO".
    ASSERT_NE(titulo.localizar("codigo_protesto"), nullptr);
    EXPECT_EQ(titulo.localizar("codigo_protesto")->NomeColunaAPI, "titulocodprotesto");
    EXPECT_EQ(titulo.localizar("COLUNA_INEXISTENTE"), nullptr);
    EXPECT_EQ(titulo.indiceDe("COLUNA_INEXISTENTE"), MapaCampos::naoEncontrado);
}

// The printing item's key matches neither of its names. In the other two maps the key is the API
// name and the dataset column is empty.
TEST_F(MapasPlugBoleto, ServiceKeyedMapsHaveNoDatasetColumnYet) {
    const MapaCampos& impressao = mapa(SlotMapa::Impressao);
    EXPECT_EQ(impressao.chave(0), "TIPO_IMPRESSAO_PLUGBOLETO");
    EXPECT_EQ(impressao.item(0).TipoDoCampoJSON, tpInteger);
    EXPECT_EQ(impressao.item(0).NomeColunaAPI, "TipoImpressao");

    for (SlotMapa slot : {SlotMapa::Cedente, SlotMapa::ContaConvenio}) {
        const MapaCampos& m = mapa(slot);
        for (int i = 0; i < m.quantidade(); ++i) {
            EXPECT_EQ(m.chave(i), m.item(i).NomeColunaAPI);
            EXPECT_TRUE(m.item(i).NomeColunaDataSet.empty());
        }
    }
    EXPECT_EQ(mapa(SlotMapa::Cedente).item(10).NomeColunaAPI, "CedenteEmail");

    const MapaCampos& conta = mapa(SlotMapa::ContaConvenio);
    const std::pair<const char*, TJSONTipoCampo> tipos[] = {
        {"ContaCodigoBanco", tpString},          {"ContaValidacaoAtiva", tpBoolean},
        {"ConvenioUtilizaVan", tpBoolean},       {"Conta", tpInteger},
        {"ConvenioDensidaDeRemessa", tpInteger}, {"ConvenioNossoNumeroBanco", tpBoolean},
    };
    // Types are read through localizar, so each of these keys must be present in ContaConvenio.
    for (const auto& [chave, tipo] : tipos)
        EXPECT_EQ(conta.localizar(chave)->TipoDoCampoJSON, tipo) << chave;
    // Index 24 is the last of the 25 account items.
    EXPECT_EQ(conta.chave(24), "ConvenioNossoNumeroBanco");
}

// Before iniciar the slot is null. A second iniciar rebuilds the maps, so the edit to item 0 is
// lost. finalizar may run twice, and afterwards all five slots read null.
TEST(MapasPlugBoletoLifecycle, MapsExistOnlyBetweenStartAndEndAndCanBeRebuilt) {
    EXPECT_EQ(mapaPlugBoleto(SlotMapa::Titulo), nullptr);
    iniciarMapasPlugBoleto();
    mapaPlugBoleto(SlotMapa::Titulo)->item(0).NomeColunaAPI = "alterado";
    iniciarMapasPlugBoleto();
    EXPECT_EQ(mapaPlugBoleto(SlotMapa::Titulo)->item(0).NomeColunaAPI, "TituloLocalPagamento");
    finalizarMapasPlugBoleto();
    finalizarMapasPlugBoleto();
    for (SlotMapa slot : {SlotMapa::Titulo, SlotMapa::Impressao, SlotMapa::Cedente, SlotMapa::ContaConvenio,
                          SlotMapa::Reservado})
        EXPECT_EQ(mapaPlugBoleto(slot), nullptr);
}

} // namespace
} // namespace boleto::fieldmap
