/*
 * Checks the field maps that buildPlugBoletoMaps builds and plugBoletoMap hands out per MapSlot:
 * Title, Printing, Beneficiary and AgreementAccount hold items, and Reserved is empty. Title items
 * keep a fixed order with the dataset column as key. The Beneficiary and AgreementAccount items
 * are keyed by their API name and have an empty dataset column. find and indexOf match keys
 * without regard to letter case and take the first hit. The maps exist only between
 * buildPlugBoletoMaps and freePlugBoletoMaps, and both may be called repeatedly.
 */
#include "boleto/fieldmap/plug_boleto_maps.h"

#include <gtest/gtest.h>

namespace boleto::fieldmap {
namespace {

using enum TJSONTipoCampo;

// SetUp builds the maps and TearDown frees them, so every test starts from unmodified items.
class PlugBoletoMaps : public ::testing::Test {
protected:
    void SetUp() override { buildPlugBoletoMaps(); }
    void TearDown() override { freePlugBoletoMaps(); }

    // Valid only while the maps are built, because plugBoletoMap returns null outside that window.
    static FieldMap& mapIn(MapSlot slot) { return *plugBoletoMap(slot); }
};

TEST_F(PlugBoletoMaps, FourSlotsAreFilledAndTheFifthStaysEmpty) {
    // Expected counts: 59, 1, 11 and 25 items, and none in Reserved.
    EXPECT_EQ(mapIn(MapSlot::Title).count(), 59);
    EXPECT_EQ(mapIn(MapSlot::Printing).count(), 1);
    EXPECT_EQ(mapIn(MapSlot::Beneficiary).count(), 11);
    EXPECT_EQ(mapIn(MapSlot::AgreementAccount).count(), 25);
    EXPECT_EQ(mapIn(MapSlot::Reserved).count(), 0);
}

TEST_F(PlugBoletoMaps, TitleItemsKeepTheirOrderAndTheKeyIsTheDatasetColumn) {
    struct Expected {
        int indice;
        const char* coluna;
        TJSONTipoCampo tipo;
        const char* campoApi;
    };
    // The cases at index 25 and 57 share the empty key, and the lookup test below relies on 25
    // coming first.
    const Expected casos[] = {
        {0, "LOCAL_PAGAMENTO", tpString, "TituloLocalPagamento"},
        {13, "SacadoEnderecoPais", tpString, "SacadoEnderecoPais"},
        {22, "VALOR", tpMoney, "TituloValor"},
        {25, "", tpString, "TituloCodDesconto"},
        {26, "DATA_DESCONTO", tpString, "TituloDataDesconto"},
        {37, "CODIGO_PROTESTO", tpString, "titulocodprotesto"},
        {57, "", tpString, "TituloTipoCobranca"},
        {58, "hibrido", tpBoolean, "hibrido"},
    };
    const FieldMap& titulo = mapIn(MapSlot::Title);
    for (const Expected& caso : casos) {
        SCOPED_TRACE(caso.indice);
        EXPECT_EQ(titulo.key(caso.indice), caso.coluna);
        EXPECT_EQ(titulo.item(caso.indice).NomeColunaDataSet, caso.coluna);
        EXPECT_EQ(titulo.item(caso.indice).TipoDoCampoJSON, caso.tipo);
        EXPECT_EQ(titulo.item(caso.indice).NomeColunaAPI, caso.campoApi);
    }
    // For the title map the key of every item is its NomeColunaDataSet.
    for (int i = 0; i < titulo.count(); ++i)
        EXPECT_EQ(titulo.key(i), titulo.item(i).NomeColunaDataSet) << i;
}

TEST_F(PlugBoletoMaps, LookupFindsTheFirstItemUnderAKeyWhateverTheLetterCase) {
    const FieldMap& titulo = mapIn(MapSlot::Title);
    // find("") yields index 25, TituloCodDesconto, because the search returns the first item under
    // a key.
    ASSERT_NE(titulo.find(""), nullptr);
    EXPECT_EQ(titulo.find("")->NomeColunaAPI, "TituloCodDesconto");
    // The search ignores case: "codigo_protesto" reaches the item stored as "CODIGO_PROTESTO".
    ASSERT_NE(titulo.find("codigo_protesto"), nullptr);
    EXPECT_EQ(titulo.find("codigo_protesto")->NomeColunaAPI, "titulocodprotesto");
    EXPECT_EQ(titulo.find("COLUNA_INEXISTENTE"), nullptr);
    // A missing key gives null from find and kNotFound from indexOf.
    EXPECT_EQ(titulo.indexOf("COLUNA_INEXISTENTE"), FieldMap::kNotFound);
}

// Printing's single key is neither of its names. Beneficiary and AgreementAccount use the API name
// as key and leave the dataset column empty.
TEST_F(PlugBoletoMaps, ServiceKeyedMapsHaveNoDatasetColumnYet) {
    const FieldMap& impressao = mapIn(MapSlot::Printing);
    EXPECT_EQ(impressao.key(0), "TIPO_IMPRESSAO_PLUGBOLETO");
    EXPECT_EQ(impressao.item(0).TipoDoCampoJSON, tpInteger);
    EXPECT_EQ(impressao.item(0).NomeColunaAPI, "TipoImpressao");

    for (MapSlot slot : {MapSlot::Beneficiary, MapSlot::AgreementAccount}) {
        const FieldMap& m = mapIn(slot);
        for (int i = 0; i < m.count(); ++i) {
            EXPECT_EQ(m.key(i), m.item(i).NomeColunaAPI);
            EXPECT_TRUE(m.item(i).NomeColunaDataSet.empty());
        }
    }
    EXPECT_EQ(mapIn(MapSlot::Beneficiary).item(10).NomeColunaAPI, "CedenteEmail");

    const FieldMap& conta = mapIn(MapSlot::AgreementAccount);
    const std::pair<const char*, TJSONTipoCampo> tipos[] = {
        {"ContaCodigoBanco", tpString},          {"ContaValidacaoAtiva", tpBoolean},
        {"ConvenioUtilizaVan", tpBoolean},       {"Conta", tpInteger},
        {"ConvenioDensidaDeRemessa", tpInteger}, {"ConvenioNossoNumeroBanco", tpBoolean},
    };
    // find is dereferenced directly, so each listed key must exist in AgreementAccount.
    for (const auto& [chave, tipo] : tipos)
        EXPECT_EQ(conta.find(chave)->TipoDoCampoJSON, tipo) << chave;
    EXPECT_EQ(conta.key(24), "ConvenioNossoNumeroBanco");
}

// plugBoletoMap is null before the first build. Rebuilding discards the edited item 0. Freeing
// twice is accepted and leaves all five slots null.
TEST(PlugBoletoMapsLifecycle, MapsExistOnlyBetweenStartAndEndAndCanBeRebuilt) {
    EXPECT_EQ(plugBoletoMap(MapSlot::Title), nullptr);
    buildPlugBoletoMaps();
    plugBoletoMap(MapSlot::Title)->item(0).NomeColunaAPI = "alterado";
    buildPlugBoletoMaps();
    EXPECT_EQ(plugBoletoMap(MapSlot::Title)->item(0).NomeColunaAPI, "TituloLocalPagamento");
    freePlugBoletoMaps();
    freePlugBoletoMaps();
    for (MapSlot slot : {MapSlot::Title, MapSlot::Printing, MapSlot::Beneficiary, MapSlot::AgreementAccount,
                         MapSlot::Reserved})
        EXPECT_EQ(plugBoletoMap(slot), nullptr);
}

} // namespace
} // namespace boleto::fieldmap
