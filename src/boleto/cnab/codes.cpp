/*
 * Holds the bank code tables as constant arrays searched linearly from the top, with the first
 * matching row winning. Occurrences and movements map to remittance codes, and document kinds map
 * to each bank's codes. Inclusive ranges of return codes map back to occurrences. Lookups that
 * produce codes to write throw boleto::Error for an occurrence the table lacks, while lookups of
 * codes read back fall back to a default value.
 */
#include "boleto/cnab/codes.h"

#include "boleto/engine/errors.h"
#include "boleto/engine/formatting.h"

#include <span>

namespace boleto::cnab {

namespace {

// One row mapping an occurrence to the two-character code written for it.
struct OccurrenceCode {
    TTipoOcorrencia ocorrencia;
    std::string_view codigo;
};

// Codes written by banks 341 and 653. An occurrence missing here, such as
// toRemessaConcederDesconto, makes the remittance throw.
constexpr OccurrenceCode remittanceOccurrences341[] = {
    {toRemessaRegistrar, "01"},          {toRemessaBaixar, "02"},
    {toRemessaConcederAbatimento, "04"}, {toRemessaCancelarAbatimento, "05"},
    {toRemessaAlterarVencimento, "06"},  {toRemessaAlterarNumeroControle, "08"},
    {toRemessaProtestar, "09"},          {toRemessaCancelarInstrucaoProtesto, "18"},
    {toRemessaDispensarJuros, "47"},
};

// Movement codes of the bank 104 CNAB 240 remittance. Lookup goes by occurrence, so one code may
// serve more than one row.
constexpr OccurrenceCode remittanceMovements104[] = {
    {toRemessaRegistrar, "01"},
    {toRemessaBaixar, "02"},
    {toRemessaConcederAbatimento, "04"},
    {toRemessaCancelarAbatimento, "05"},
    {toRemessaAlterarVencimento, "06"},
    {toRemessaConcederDesconto, "07"},
    {toRemessaCancelarDesconto, "08"},
    {toRemessaProtestar, "09"},
    {toRemessaCancelarInstrucaoProtesto, "10"},
    {toRemessaDispensarJuros, "31"},
    {toRemessaAlterarNomeEnderecoSacado, "31"},
};

// One document kind with its code for banks 341/653 and its code for the bank 104 CNAB 240 layout;
// 99 marks a kind the bank has no code for.
struct DocumentKindCode {
    TEspecieDocumento especie;
    std::string_view banco341;
    std::string_view banco104Cnab240;
};

// A kind absent from this table writes 99 for both banks, the same as a row holding 99.
constexpr DocumentKindCode documentKinds[] = {
    {edApoliceSeguro, "99", "20"},
    {edCheque, "99", "01"},
    {edContrato, "06", "99"},
    {edCosseguros, "07", "99"},
    {edDuplicataMercantil, "01", "02"},
    {edDuplicataMercantialIndicacao, "01", "03"},
    {edDuplicataRural, "99", "06"},
    {edDuplicataServico, "08", "04"},
    {edDuplicataServicoIndicacao, "08", "05"},
    {edFatura, "99", "18"},
    {edLetraCambio, "09", "07"},
    {edMensalidadeEscolar, "04", "21"},
    {edNotaCreditoComercial, "99", "08"},
    {edNotaCreditoExportacao, "99", "09"},
    {edNotaCreditoIndustrial, "99", "10"},
    {edNotaCreditoRural, "99", "11"},
    {edNotaDebito, "13", "19"},
    {edNotaPromissoria, "02", "12"},
    {edNotaPromissoriaRural, "02", "13"},
    {edNotaSeguro, "03", "16"},
    {edParcelaConsorcio, "99", "22"},
    {edRecibo, "05", "17"},
    {edTriplicataMercantil, "99", "14"},
    {edTriplicataServico, "99", "15"},
};

// One row of the reverse map for bank 341 returns, from a number read from the record to a
// document kind.
struct DocumentKindRead {
    int codigo;
    TEspecieDocumento especie;
};

// Several written kinds share a code, so reading back picks one of them. For example, 01 is
// written for both duplicata mercantil kinds but reads as edDuplicataMercantil.
constexpr DocumentKindRead documentKindsRead341[] = {
    {1, edDuplicataMercantil}, {2, edNotaPromissoria},  {3, edNotaSeguro},
    {4, edMensalidadeEscolar}, {5, edRecibo},           {6, edContrato},
    {7, edCosseguros},         {8, edDuplicataServico}, {9, edLetraCambio},
    {13, edNotaDebito},
};

// A run of return codes, from de to ate, that reads as one occurrence.
struct ReturnCodeRange {
    // Both bounds are inclusive, so {26, 30} covers five codes.
    int de;
    int ate;
    TTipoOcorrencia ocorrencia;
};

// Bank 341/653 return codes. Code 40 falls in 36-44 and reads as toRetornoDebitoTarifas, while 7
// is in no range and gives toRetornoOutrasOcorrencias.
constexpr ReturnCodeRange returnRanges341[] = {
    {2, 2, toRetornoRegistroConfirmado},
    {3, 3, toRetornoRegistroRecusado},
    {16, 17, toRetornoComandoRecusado},
    {6, 6, toRetornoLiquidado},
    {8, 8, toRetornoLiquidado},
    {9, 9, toRetornoBaixado},
    {11, 11, toRetornoTituloEmSer},
    {12, 12, toRetornoAbatimentoConcedido},
    {13, 13, toRetornoAbatimentoCancelado},
    {14, 14, toRetornoVencimentoAlterado},
    {19, 19, toRetornoRecebimentoInstrucaoProtestar},
    {32, 32, toRetornoProtestado},
    {20, 20, toRetornoRecebimentoInstrucaoSustarProtesto},
    {23, 23, toRetornoEncaminhadoACartorio},
    {34, 34, toRetornoDespesasProtesto},
    {45, 45, toRetornoDespesasProtesto},
    {35, 35, toRetornoDespesasSustacaoProtesto},
    {46, 46, toRetornoDespesasSustacaoProtesto},
    {26, 30, toRetornoDebitoTarifas},
    {33, 33, toRetornoDebitoTarifas},
    {36, 44, toRetornoDebitoTarifas},
    {48, 48, toRetornoDebitoTarifas},
    {51, 56, toRetornoDebitoTarifas},
};

// Bank 104 CNAB 240 return codes, read from text in the same way as the 341 codes.
constexpr ReturnCodeRange returnRanges104Cnab240[] = {
    {2, 2, toRetornoRegistroConfirmado},
    {3, 3, toRetornoRegistroRecusado},
    {30, 30, toRetornoRegistroRecusado},
    {26, 26, toRetornoComandoRecusado},
    {6, 6, toRetornoLiquidado},
    {17, 17, toRetornoLiquidado},
    {9, 9, toRetornoBaixado},
    {44, 44, toRetornoBaixaOuLiquidacaoEstornada},
    {12, 12, toRetornoRecebimentoInstrucaoConcederAbatimento},
    {13, 13, toRetornoRecebimentoInstrucaoCancelarAbatimento},
    {36, 36, toRetornoRecebimentoInstrucaoConcederDesconto},
    {37, 37, toRetornoRecebimentoInstrucaoCancelarDesconto},
    {27, 27, toRetornoRecebimentoInstrucaoAlterarDados},
    {45, 45, toRetornoDadosAlterados},
    {14, 14, toRetornoRecebimentoInstrucaoAlterarVencimento},
    {19, 19, toRetornoRecebimentoInstrucaoProtestar},
    {25, 25, toRetornoProtestado},
    {20, 20, toRetornoRecebimentoInstrucaoSustarProtesto},
    {23, 23, toRetornoEncaminhadoACartorio},
    {24, 24, toRetornoRetiradoDeCartorio},
    {43, 43, toRetornoProtestoOuSustacaoEstornado},
    {28, 28, toRetornoDebitoTarifas},
};

// Bank 104 CNAB 400 return codes, looked up from an already parsed number; for example, 10 falls
// in 6-12 and reads as toRetornoDadosAlterados.
constexpr ReturnCodeRange returnRanges104Cnab400[] = {
    {1, 1, toRetornoRegistroConfirmado},
    {99, 99, toRetornoRegistroRecusado},
    {21, 22, toRetornoLiquidado},
    {2, 2, toRetornoBaixado},
    {23, 24, toRetornoBaixado},
    {33, 33, toRetornoBaixaOuLiquidacaoEstornada},
    {20, 20, toRetornoTituloEmSer},
    {3, 3, toRetornoAbatimentoConcedido},
    {4, 4, toRetornoAbatimentoCancelado},
    {6, 12, toRetornoDadosAlterados},
    {30, 30, toRetornoDadosAlterados},
    {5, 5, toRetornoVencimentoAlterado},
    {25, 25, toRetornoProtestado},
    {27, 27, toRetornoProtestoSustado},
    {26, 26, toRetornoEncaminhadoACartorio},
    {28, 29, toRetornoProtestoOuSustacaoEstornado},
    {31, 32, toRetornoDebitoTarifas},
};

// Returns the code of the first row whose occurrence is the title's. The error names the title's
// nosso número and seu número so the title can be found.
std::string codeFromTable(std::span<const OccurrenceCode> tabela, const TBolTitulo& titulo) {
    for (const OccurrenceCode& linha : tabela)
        if (linha.ocorrencia == titulo.TipoOcorrencia)
            return std::string(linha.codigo);
    throw Error(formatMessage("Ocorrência inválida em remessa - Nosso número: %s / Seu número: %s",
                              {titulo.NossoNumero, titulo.SeuNumero}));
}

// Scans the ranges in order and returns the first one holding the code, or
// toRetornoOutrasOcorrencias when none does.
TTipoOcorrencia occurrenceInRange(std::span<const ReturnCodeRange> tabela, int codigo) {
    for (const ReturnCodeRange& faixa : tabela)
        if (codigo >= faixa.de && codigo <= faixa.ate)
            return faixa.ocorrencia;
    return toRetornoOutrasOcorrencias;
}

// A code of two characters that are not both digits has no meaning in the tables.
TTipoOcorrencia occurrenceOfText(std::span<const ReturnCodeRange> tabela, std::string_view codigo) {
    if (!isAllDigits(codigo))
        return toRetornoOutrasOcorrencias;
    // Leading zeros parse away, so 06 and 6 read alike.
    return occurrenceInRange(tabela, std::stoi(std::string(codigo)));
}

// Points into the static table, so the pointer stays valid for the program's life; null means the
// kind has no row.
const DocumentKindCode* documentKindInTable(TEspecieDocumento especie) {
    for (const DocumentKindCode& linha : documentKinds)
        if (linha.especie == especie)
            return &linha;
    return nullptr;
}

} // namespace

std::string remittanceOccurrence341(const TBolTitulo& titulo) {
    return codeFromTable(remittanceOccurrences341, titulo);
}

std::string remittanceMovement104(const TBolTitulo& titulo) {
    return codeFromTable(remittanceMovements104, titulo);
}

std::string slipEmissionPair104(const TBolTitulo& titulo) {
    // Each of the four named emissions maps to a fixed two-character pair.
    switch (titulo.EmissaoBoleto) {
    case ebBancoEmite:
        return "11";
    case ebClienteEmite:
        return "22";
    case ebBancoReemite:
        return "41";
    case ebBancoNaoReemite:
        return "52";
    }
    // Reached only for a value outside the four named emissions.
    throw Error(formatMessage(
        "Identificação inválida de emissão de boleto em remessa - Nosso número: %s / Seu número: %s",
        {titulo.NossoNumero, titulo.SeuNumero}));
}

std::string documentKindCode341(TEspecieDocumento especie) {
    const DocumentKindCode* linha = documentKindInTable(especie);
    // A kind without a row, edOutros for instance, writes 99.
    return std::string(linha ? linha->banco341 : "99");
}

std::string documentKindCode104Cnab240(TEspecieDocumento especie) {
    const DocumentKindCode* linha = documentKindInTable(especie);
    return std::string(linha ? linha->banco104Cnab240 : "99");
}

// Numbers absent from the reverse table, such as 10 to 12, give edOutros.
TEspecieDocumento documentKindRead341(int codigo) {
    for (const DocumentKindRead& linha : documentKindsRead341)
        if (linha.codigo == codigo)
            return linha.especie;
    return edOutros;
}

TTipoOcorrencia returnOccurrence341(std::string_view codigo) {
    return occurrenceOfText(returnRanges341, codigo);
}

TTipoOcorrencia returnOccurrence104Cnab240(std::string_view codigo) {
    return occurrenceOfText(returnRanges104Cnab240, codigo);
}

// Unlike the other two return lookups, this one takes a parsed number, so no digit check happens.
TTipoOcorrencia returnOccurrence104Cnab400(int codigo) {
    return occurrenceInRange(returnRanges104Cnab400, codigo);
}

} // namespace boleto::cnab
