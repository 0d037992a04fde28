/*
 * Implements the CNAB 400 remittance and return codec for whatever bank code it is built with.
 * Field tables drive the work, giving each field's 1-based start, its width, and its value source
 * or setter. GerarRemessa writes a header, one detail per title and a trailer, each 400 characters
 * long. LerRetorno checks the header's identification, bank code and length. It then reads the
 * header into a template title and the batch through one ReturnContext, and hands the detail lines
 * with that context to readCnab400Details.
 */
#include "boleto/cnab/codec_cnab400_itau.h"

#include "boleto/cnab/batch_checks.h"
#include "boleto/cnab/codes.h"
#include "boleto/cnab/file_error.h"
#include "boleto/cnab/remittance_sources.h"
#include "boleto/cnab/return_record.h"

namespace boleto::cnab {

namespace {

// The fields run contiguously to position 400: the constant at 1 fills 1-11, COBRANCA fills 12-26,
// and the closing sequence at 395-400 is always 000001.
constexpr RemittanceField remittanceHeader[] = {
    constantField(1, "01REMESSA01"),
    textField(12, 15, [](const RemittanceContext&) -> std::string { return "COBRANCA"; }),
    numberField(27, 4, "Agência", source::branch),
    constantField(31, "00"),
    numberField(33, 5, "Conta", source::accountNumber),
    textField(38, 1, source::accountDigit),
    blankField(39, 8),
    textField(47, 30, source::beneficiaryName),
    numberField(77, 3, "Código do banco", source::bankCode),
    textField(80, 15, source::bankName),
    dateField(95, 6, source::fileDate),
    blankField(101, 294),
    constantField(395, "000001"),
};

// Layout of one title's detail. The occurrence at 109-110 throws through remittanceOccurrence341
// when the table lacks it, and a document kind without a code writes 99.
constexpr RemittanceField remittanceDetail[] = {
    constantField(1, "1"),
    numberField(2, 2, "Tipo de inscrição do cedente", source::beneficiaryKind400),
    numberField(4, 14, "CPF/CNPJ do cedente", source::beneficiaryDocument),
    numberField(18, 4, "Agência", source::branch),
    constantField(22, "00"),
    numberField(24, 5, "Conta", source::accountNumber),
    textField(29, 1, source::accountDigit),
    blankField(30, 8),
    textField(38, 25, source::seuNumero),
    numberField(63, 8, "Nosso número", source::nossoNumero),
    zeroField(71, 13),
    numberField(84, 3, "Carteira", source::wallet),
    blankField(87, 21),
    constantField(108, "I"),
    numberField(109, 2, "Código de ocorrência",
                [](const RemittanceContext& c) { return remittanceOccurrence341(c.titulo); }),
    textField(111, 10, source::documentNumber),
    dateField(121, 6, source::dueDate),
    amountField(127, 13, source::documentAmount),
    numberField(140, 3, "Código do banco", source::bankCode),
    zeroField(143, 5),
    numberField(148, 2, "Espécie do documento",
                [](const RemittanceContext& c) { return documentKindCode341(c.titulo.EspecieDocumento); }),
    textField(150, 1, source::acceptance),
    dateField(151, 6, source::documentDate),
    blankField(157, 4),
    amountField(161, 13, source::interestAmount),
    dateField(174, 6, source::discountDate),
    amountField(180, 13, source::discountAmount),
    amountField(193, 13, source::iofAmount),
    amountField(206, 13, source::rebateAmount),
    numberField(219, 2, "Tipo de inscrição do sacado", source::payerKind400),
    numberField(221, 14, "CPF/CNPJ do sacado", source::payerDocument),
    textField(235, 30, source::payerName),
    blankField(265, 10),
    textField(275, 40, source::payerAddress),
    textField(315, 12, source::payerDistrict),
    formattedField(327, 8, source::payerCep),
    textField(335, 15, source::payerCity),
    formattedField(350, 2, source::payerState),
    blankField(352, 43),
    numberField(395, 6, "Número sequencial do registro", source::detailSequence),
};

// Compared with positions 1-19 of the return's first line; anything else is rejected as not a
// collection return.
constexpr std::string_view kReturnIdentification = "02RETORNO01COBRANCA";

// The beneficiary name goes into the template title, while the file date and the file number go
// onto the batch itself.
constexpr ReturnField returnHeader[] = {
    {47, 30, [](ReturnContext& c, const RecordSlice& f) { c.titulo.Cedente.Nome = f.trimmed(); }},
    {95, 6, [](ReturnContext& c, const RecordSlice& f) { c.cobranca.DataArquivo = f.date(); }},
    {109, 5, [](ReturnContext& c, const RecordSlice& f) { c.cobranca.NumeroArquivo = f.integer(); }},
};

// Setters run on each detail line against the context's title; positions missing from this table
// are never read.
constexpr ReturnField returnDetail[] = {
    {2, 2,
     [](ReturnContext& c, const RecordSlice& f) {
         c.titulo.Cedente.TipoInscricao = registrationKindRead(f.raw());
     }},
    {4, 14, [](ReturnContext& c, const RecordSlice& f) { c.titulo.Cedente.NumeroCPFCGC = f.text(); }},
    {18, 4,
     [](ReturnContext& c, const RecordSlice& f) { c.titulo.Cedente.ContaBancaria.CodigoAgencia = f.text(); }},
    {24, 5,
     [](ReturnContext& c, const RecordSlice& f) {
         // The account number also serves as the beneficiary code.
         c.titulo.Cedente.ContaBancaria.NumeroConta = f.text();
         c.titulo.Cedente.CodigoCedente = f.text();
     }},
    {29, 1,
     [](ReturnContext& c, const RecordSlice& f) {
         // The single character at position 29 fills both the account digit and the beneficiary
         // code digit.
         c.titulo.Cedente.ContaBancaria.DigitoConta = f.text();
         c.titulo.Cedente.DigitoCodigoCedente = f.text();
     }},
    {38, 25, [](ReturnContext& c, const RecordSlice& f) { c.titulo.SeuNumero = f.trimmed(); }},
    {63, 8, [](ReturnContext& c, const RecordSlice& f) { c.titulo.NossoNumero = f.text(); }},
    {83, 3, [](ReturnContext& c, const RecordSlice& f) { c.titulo.Carteira = f.text(); }},
    {109, 2,
     [](ReturnContext& c, const RecordSlice& f) { c.titulo.TipoOcorrencia = returnOccurrence341(f.raw()); }},
    {153, 13, [](ReturnContext& c, const RecordSlice& f) { c.titulo.ValorDocumento = f.amount(); }},
    {174, 2,
     [](ReturnContext& c, const RecordSlice& f) {
         // A blank field reads as edOutros without parsing. Otherwise a number such as 01 gives
         // edDuplicataMercantil, and a number missing from the 341 table also gives edOutros.
         c.titulo.EspecieDocumento = f.trimmed().empty() ? edOutros : documentKindRead341(f.integer());
     }},
    {176, 13, [](ReturnContext& c, const RecordSlice& f) { c.titulo.ValorDespesaCobranca = f.amount(); }},
    {215, 13, [](ReturnContext& c, const RecordSlice& f) { c.titulo.ValorIOF = f.amount(); }},
    {228, 13, [](ReturnContext& c, const RecordSlice& f) { c.titulo.ValorAbatimento = f.amount(); }},
    {241, 13, [](ReturnContext& c, const RecordSlice& f) { c.titulo.ValorDesconto = f.amount(); }},
    {267, 13, [](ReturnContext& c, const RecordSlice& f) { c.titulo.ValorMoraJuros = f.amount(); }},
    {280, 13, [](ReturnContext& c, const RecordSlice& f) { c.titulo.ValorOutrosCreditos = f.amount(); }},
    {296, 6, [](ReturnContext& c, const RecordSlice& f) { c.titulo.DataCredito = f.date(); }},
    {325, 30,
     [](ReturnContext& c, const RecordSlice& f) {
         // Only the payer's name is read, so its registration kind is set to tiOutro.
         c.titulo.Sacado.Nome = f.trimmed();
         c.titulo.Sacado.TipoInscricao = tiOutro;
     }},
};

} // namespace

bool CodecCnab400Itau::GerarRemessa(TBolCobranca& cobranca, std::vector<std::string>& linhas) {
    // Clearing first keeps this call's records from mixing with lines already in the vector.
    linhas.clear();
    requireTitles(cobranca);
    const std::string nomeBanco = bankNameOf(m_bankCode);
    // Every record gets a context holding the batch, its title, the title's index, and the bank's
    // code and name. The header and trailer use the first title at index 0.
    const auto contexto = [&](const TBolTitulo& titulo, int indice) {
        return RemittanceContext{cobranca, titulo, indice, m_bankCode, nomeBanco};
    };
    // Room for the header and trailer besides the details; for example, 3 titles make 5 lines.
    linhas.reserve(cobranca.Titulos.size() + 2);
    linhas.push_back(buildRecord(remittanceHeader, 400, contexto(cobranca.Titulos.front(), 0)));
    for (std::size_t i = 0; i < cobranca.Titulos.size(); ++i) {
        const TBolTitulo& titulo = cobranca.Titulos[i];
        // A title of another bank stops the whole remittance with an error naming this bank.
        if (!belongsToBank(titulo, m_bankCode))
            throw Error(formatMessage("Titulo não pertence ao banco %s - %s", {m_bankCode, nomeBanco}));
        linhas.push_back(buildRecord(remittanceDetail, 400, contexto(titulo, static_cast<int>(i))));
    }
    linhas.push_back(cnab400Trailer(contexto(cobranca.Titulos.front(), 0)));
    return true;
}

bool CodecCnab400Itau::LerRetorno(TBolCobranca& cobranca, const std::vector<std::string>& linhas) {
    // Titles from a previous read are dropped before any check can throw.
    cobranca.Titulos.clear();
    requireLines(linhas);
    const std::string& cabecalho = linhas.front();
    if (positions(cabecalho, 1, 19) != kReturnIdentification)
        throw FileError(cobranca.NomeArquivo + " não é um arquivo de retorno de cobrança", 1);
    // The bank code sits at positions 77-79, where the remittance header also writes it.
    if (positions(cabecalho, 77, 3) != m_bankCode)
        throw FileError(formatMessage("Este não é um retorno de cobrança do banco %s - %s",
                                      {m_bankCode, bankNameOf(m_bankCode)}),
                        1);
    // Length is checked only after identification and bank code, so a file of another kind reports
    // that first.
    requireLength(cabecalho, 400, 1);

    TBolTitulo titulo;
    // The bank code is placed on the title before the header is read, since no return field sets
    // it.
    titulo.Cedente.ContaBancaria.Banco.SetCodigo(m_bankCode);
    ReturnContext contexto{cobranca, titulo};
    readRecord(returnHeader, cabecalho, 1, contexto);
    readCnab400Details(returnDetail, linhas, contexto);
    return true;
}

} // namespace boleto::cnab
