/*
 * Builds the registration service's field maps from constant tables and keeps them in a five-slot
 * array indexed by MapSlot. Each table row becomes one FieldMap entry: its key is chave, and its
 * item holds coluna as the dataset column, apiField as the API field, and the JSON type.
 * buildPlugBoletoMaps must run before plugBoletoMap returns anything but null. Calling it again
 * replaces every map, destroying the old ones and any item pointers taken from them.
 * freePlugBoletoMaps sets every slot back to null.
 */
#include "boleto/fieldmap/plug_boleto_maps.h"

#include <array>
#include <span>

namespace boleto::fieldmap {

namespace {

using enum TJSONTipoCampo;

// chave is the lookup key, coluna fills NomeColunaDataSet and apiField fills NomeColunaAPI. The
// item's constructor takes coluna before apiField, while the row lists them the other way round.
struct MapRow {
    const char* chave;
    const char* coluna;
    TJSONTipoCampo tipo;
    const char* apiField;
};

// Title map: the key is the dataset column; an empty key marks a field no column feeds yet.
constexpr MapRow kTitleRows[] = {
    {"LOCAL_PAGAMENTO", "LOCAL_PAGAMENTO", tpString, "TituloLocalPagamento"},
    {"CONTA_CORRENTE_DEFAULT", "CONTA_CORRENTE_DEFAULT", tpString, "CedenteContaNumero"},
    {"DIGITO_CONTA_CORRENTE_DEFAULT", "DIGITO_CONTA_CORRENTE_DEFAULT", tpString, "CedenteContaNumeroDV"},
    {"ID_ESPECIE_COBRANCA", "ID_ESPECIE_COBRANCA", tpString, "CedenteConvenioNumero"},
    {"CODIGO_BANCO", "CODIGO_BANCO", tpString, "CedenteContaCodigoBanco"},
    {"CNPJ_CLIENTE", "CNPJ_CLIENTE", tpString, "SacadoCPFCNPJ"},
    {"EMAIL_FINANCEIRO", "EMAIL_FINANCEIRO", tpString, "SacadoEmail"},
    {"ENDERECO_NUMERO_PLUGBOLETO", "ENDERECO_NUMERO_PLUGBOLETO", tpString, "SacadoEnderecoNumero"},
    {"BAIRRO", "BAIRRO", tpString, "SacadoEnderecoBairro"},
    {"CEP", "CEP", tpString, "SacadoEnderecoCep"},
    {"CIDADE", "CIDADE", tpString, "SacadoEnderecoCidade"},
    {"COMPLEMENTO_CEDENTE", "COMPLEMENTO_CEDENTE", tpString, "SacadoEnderecoComplemento"},
    {"ENDERECO", "ENDERECO", tpString, "SacadoEnderecoLogradouro"},
    {"SacadoEnderecoPais", "SacadoEnderecoPais", tpString, "SacadoEnderecoPais"},
    {"UF", "UF", tpString, "SacadoEnderecoUf"},
    {"NOME_CLIENTE", "NOME_CLIENTE", tpString, "SacadoNome"},
    {"SacadoTelefone", "SacadoTelefone", tpString, "SacadoTelefone"},
    {"SacadoCelular", "SacadoCelular", tpString, "SacadoCelular"},
    {"DATA_EMISSAO", "DATA_EMISSAO", tpString, "TituloDataEmissao"},
    {"DATA_VENCIMENTO", "DATA_VENCIMENTO", tpString, "TituloDataVencimento"},
    {"NUMERO_TITULO_BANCO", "NUMERO_TITULO_BANCO", tpString, "TituloNossoNumero"},
    {"NUMERO_TITULO", "NUMERO_TITULO", tpString, "TituloNumeroDocumento"},
    {"VALOR", "VALOR", tpMoney, "TituloValor"},
    {"ACEITE_COBRANCA", "ACEITE_COBRANCA", tpString, "TituloAceite"},
    {"TituloDocEspecie", "TituloDocEspecie", tpString, "TituloDocEspecie"},
    {"", "", tpString, "TituloCodDesconto"},
    {"DATA_DESCONTO", "DATA_DESCONTO", tpString, "TituloDataDesconto"},
    {"DESCONTO", "DESCONTO", tpString, "TituloValorDescontoTaxa"},
    {"", "", tpString, "TituloCodDesconto2"},
    {"", "", tpString, "TituloDataDesconto2"},
    {"", "", tpString, "TituloValorDescontoTaxa2"},
    {"", "", tpString, "TituloCodigoJuros"},
    {"", "", tpString, "TituloDataJuros"},
    {"", "", tpString, "TituloValorJuros"},
    {"TituloCodigoMulta", "TituloCodigoMulta", tpString, "TituloCodigoMulta"},
    {"TituloDataMulta", "TituloDataMulta", tpString, "TituloDataMulta"},
    {"MULTA", "MULTA", tpString, "TituloValorMultaTaxa"},
    {"CODIGO_PROTESTO", "CODIGO_PROTESTO", tpString, "titulocodprotesto"},
    {"DIAS_PROTESTO", "DIAS_PROTESTO", tpString, "TituloPrazoProtesto"},
    {"", "", tpString, "TituloCodBaixaDevolucao"},
    {"", "", tpString, "TituloPrazoBaixa"},
    {"", "", tpString, "TituloSacadorAvalista"},
    {"", "", tpString, "TituloSacadorAvalistaEndereco"},
    {"", "", tpString, "TituloSacadorAvalistaCidade"},
    {"", "", tpString, "TituloSacadorAvalistaCEP"},
    {"", "", tpString, "TituloSacadorAvalistaUF"},
    {"", "", tpString, "TituloInscricaoSacadorAvalista"},
    {"", "", tpString, "TituloEmissaoBoleto"},
    {"", "", tpString, "TituloCategoria"},
    {"", "", tpString, "TituloPostagemBoleto"},
    {"", "", tpString, "TituloCodEmissaoBloqueto"},
    {"", "", tpString, "TituloOutrosAcrescimos"},
    {"", "", tpString, "TituloInformacoesAdicionais"},
    {"", "", tpString, "TituloInstrucoes"},
    {"", "", tpString, "TituloParcela"},
    {"", "", tpString, "TituloVariacaoCarteira"},
    {"", "", tpString, "TituloCodigoReferencia"},
    {"", "", tpString, "TituloTipoCobranca"},
    {"hibrido", "hibrido", tpBoolean, "hibrido"},
};

// The printing map holds one integer field.
constexpr MapRow kPrintingRows[] = {
    {"TIPO_IMPRESSAO_PLUGBOLETO", "TIPO_IMPRESSAO_PLUGBOLETO", tpInteger, "TipoImpressao"},
};

// Beneficiary, account and agreement maps: keyed by the service's field name; no dataset column
// feeds them yet.
constexpr MapRow kBeneficiaryRows[] = {
    {"CedenteRazaoSocial", "", tpString, "CedenteRazaoSocial"},
    {"CedenteNomeFantasia", "", tpString, "CedenteNomeFantasia"},
    {"CedenteCPFCNPJ", "", tpString, "CedenteCPFCNPJ"},
    {"CedenteEnderecoLogradouro", "", tpString, "CedenteEnderecoLogradouro"},
    {"CedenteEnderecoNumero", "", tpString, "CedenteEnderecoNumero"},
    {"CedenteEnderecoComplemento", "", tpString, "CedenteEnderecoComplemento"},
    {"CedenteEnderecoBairro", "", tpString, "CedenteEnderecoBairro"},
    {"CedenteEnderecoCEP", "", tpString, "CedenteEnderecoCEP"},
    {"CedenteEnderecoCidadeIBGE", "", tpString, "CedenteEnderecoCidadeIBGE"},
    {"CedenteTelefone", "", tpString, "CedenteTelefone"},
    {"CedenteEmail", "", tpString, "CedenteEmail"},
};

// These rows are keyed by the API field name with an empty column. Several are boolean or integer,
// so their type governs the JSON even though no column supplies them.
constexpr MapRow kAgreementAccountRows[] = {
    {"ContaCodigoBanco", "", tpString, "ContaCodigoBanco"},
    {"ContaAgencia", "", tpString, "ContaAgencia"},
    {"ContaAgenciaDV", "", tpString, "ContaAgenciaDV"},
    {"ContaNumero", "", tpString, "ContaNumero"},
    {"ContaNumeroDV", "", tpString, "ContaNumeroDV"},
    {"ContaTipo", "", tpString, "ContaTipo"},
    {"ContaCodigoBeneficiario", "", tpString, "ContaCodigoBeneficiario"},
    {"ContaCodigoEmpresa", "", tpString, "ContaCodigoEmpresa"},
    {"ContaValidacaoAtiva", "", tpBoolean, "ContaValidacaoAtiva"},
    {"ContaImpressaoAtualizada", "", tpBoolean, "ContaImpressaoAtualizada"},
    {"ConvenioNumero", "", tpString, "ConvenioNumero"},
    {"ConvenioDescricao", "", tpString, "ConvenioDescricao"},
    {"ConvenioCarteira", "", tpString, "ConvenioCarteira"},
    {"ConvenioEspecie", "", tpString, "ConvenioEspecie"},
    {"ConvenioPadraoCNAB", "", tpString, "ConvenioPadraoCNAB"},
    {"ConvenioReiniciarDiariamente", "", tpBoolean, "ConvenioReiniciarDiariamente"},
    {"ConvenioNumeroRemessa", "", tpString, "ConvenioNumeroRemessa"},
    {"ConvenioUtilizaVan", "", tpBoolean, "ConvenioUtilizaVan"},
    {"Conta", "", tpInteger, "Conta"},
    {"ConvenioDensidaDeRemessa", "", tpInteger, "ConvenioDensidaDeRemessa"},
    {"ConvenioApiId", "", tpString, "ConvenioApiId"},
    {"ConvenioApiKey", "", tpString, "ConvenioApiKey"},
    {"ConvenioApiSecret", "", tpString, "ConvenioApiSecret"},
    {"ConvenioEstacao", "", tpString, "ConvenioEstacao"},
    {"ConvenioNossoNumeroBanco", "", tpBoolean, "ConvenioNossoNumeroBanco"},
};

// Must cover every MapSlot value, since slotIndex casts the enum directly. An index of 5 or more
// makes plugBoletoMap's at() throw std::out_of_range.
constexpr std::size_t kSlotCount = 5;

// The slots own their maps and hold null until buildPlugBoletoMaps runs or after
// freePlugBoletoMaps.
std::array<std::unique_ptr<FieldMap>, kSlotCount> slots;

// Rows are added in table order with duplicates kept, so count equals the table's length. The
// title map's many empty keys all stay, but a lookup by "" finds only the first of them
// (TituloCodDesconto); the others are reachable only by index.
std::unique_ptr<FieldMap> buildMap(std::span<const MapRow> linhas) {
    auto mapa = std::make_unique<FieldMap>();
    for (const MapRow& linha : linhas)
        mapa->add(linha.chave, std::make_unique<TDeDadosParaJSON>(linha.coluna, linha.apiField, linha.tipo));
    return mapa;
}

// Relies on MapSlot's values running from 0 in the order of the slot array.
std::size_t slotIndex(MapSlot slot) {
    return static_cast<std::size_t>(slot);
}

} // namespace

// Each call replaces the four table maps and the Reserved slot. Reserved gets an empty map, so its
// pointer is non-null with count zero.
void buildPlugBoletoMaps() {
    slots[slotIndex(MapSlot::Title)] = buildMap(kTitleRows);
    slots[slotIndex(MapSlot::Printing)] = buildMap(kPrintingRows);
    slots[slotIndex(MapSlot::Beneficiary)] = buildMap(kBeneficiaryRows);
    slots[slotIndex(MapSlot::AgreementAccount)] = buildMap(kAgreementAccountRows);
    slots[slotIndex(MapSlot::Reserved)] = std::make_unique<FieldMap>();
}

// After this, plugBoletoMap returns null for every slot until the maps are built again.
void freePlugBoletoMaps() {
    for (auto& slot : slots)
        slot.reset();
}

// The result is a non-owning pointer that is null before the maps are built and after they are
// freed. It stays valid until the next build or free.
FieldMap* plugBoletoMap(MapSlot slot) {
    return slots.at(slotIndex(slot)).get();
}

} // namespace boleto::fieldmap
