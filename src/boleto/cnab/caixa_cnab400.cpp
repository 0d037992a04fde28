// Bank 104's CNAB 400 remittance and return.

#include "boleto/cnab/codec_caixa.h"

#include "boleto/cnab/batch_checks.h"
#include "boleto/cnab/codes.h"
#include "boleto/cnab/file_error.h"
#include "boleto/cnab/remittance_sources.h"
#include "boleto/cnab/return_record.h"

namespace boleto::cnab {

namespace {

// Name shown with kCaixaCode in this layout's error messages and carried in each
// RemittanceContext.
constexpr std::string_view kCaixaName = "Caixa Econ. Federal";

// The title's instruction lines as one text.
std::string instructionsOnOneLine(const RemittanceContext& c) {
    // Joins the instruction lines with single spaces. For example, {"NAO RECEBER", "APOS VENC"}
    // gives "NAO RECEBER APOS VENC". An empty list gives an empty string. The result goes into the
    // 30-character field at 77.
    std::string texto;
    for (const std::string& linha : c.titulo.Instrucoes) {
        if (!texto.empty())
            texto += ' ';
        texto += linha;
    }
    return texto;
}

std::string nossoNumeroDigit(const RemittanceContext& c) {
    // Keeps only the last character of the computed digit. For example, "12" gives "2". An empty
    // result gives an empty field.
    const std::string digito = c.titulo.CalcularDigitoNossoNumero();
    return digito.empty() ? std::string() : digito.substr(digito.size() - 1);
}

// The CNAB 400 header starts with the eleven-character literal at position 1 and ends with the
// sequence 000001 at 395, so the layout covers positions 1 to 400.
constexpr RemittanceField remittanceHeader[] = {
    constantField(1, "01REMESSA01"),
    textField(12, 15, [](const RemittanceContext&) -> std::string { return "COBRANCA"; }),
    numberField(27, 4, "Agência", source::branch),
    numberField(31, 11, "Conta", source::accountNumber),
    textField(42, 1, source::accountDigit),
    blankField(43, 4),
    textField(47, 30, source::beneficiaryName),
    numberField(77, 3, "Código do banco", source::bankCode),
    textField(80, 15, [](const RemittanceContext&) -> std::string { return "C ECON FEDERAL"; }),
    dateField(95, 6, source::fileDate),
    blankField(101, 289),
    numberField(390, 5, "Número do arquivo",
                [](const RemittanceContext& c) { return std::to_string(c.cobranca.NumeroArquivo); }),
    constantField(395, "000001"),
};

// Seu número is written twice: 25 wide at 38 and 10 wide at 111. The sequence number at 395 comes
// from source::detailSequence.
constexpr RemittanceField remittanceDetail[] = {
    constantField(1, "1"),
    numberField(2, 2, "Tipo de inscrição do cedente", source::beneficiaryKind400),
    numberField(4, 14, "CPF/CNPJ do cedente", source::beneficiaryDocument),
    numberField(18, 4, "Agência", source::branch),
    numberField(22, 11, "Conta", source::accountNumber),
    textField(33, 1, source::accountDigit),
    blankField(34, 2),
    constantField(36, "00"),
    textField(38, 25, source::seuNumero),
    numberField(63, 10, "Nosso número", source::nossoNumero),
    textField(73, 1, nossoNumeroDigit),
    blankField(74, 3),
    textField(77, 30, instructionsOnOneLine),
    numberField(107, 2, "Carteira", source::wallet),
    constantField(109, "01"),
    textField(111, 10, source::seuNumero),
    dateField(121, 6, source::dueDate),
    amountField(127, 13, source::documentAmount),
    numberField(140, 3, "Código do banco", source::bankCode),
    zeroField(143, 5),
    constantField(148, "09"),
    constantField(150, "N"),
    dateField(151, 6, source::documentDate),
    blankField(157, 4),
    zeroField(161, 58),
    numberField(219, 2, "Tipo de inscrição do sacado", source::payerKind400),
    numberField(221, 14, "CPF/CNPJ do sacado", source::payerDocument),
    textField(235, 40, source::payerName),
    textField(275, 40, source::payerAddress),
    textField(315, 12, source::payerDistrict),
    formattedField(327, 8, source::payerCep),
    textField(335, 15, source::payerCity),
    formattedField(350, 2, source::payerState),
    zeroField(352, 16),
    blankField(368, 22),
    constantField(390, "0000"),
    constantField(394, "1"),
    numberField(395, 6, "Número sequencial do registro", source::detailSequence),
};

// Only the beneficiary name, file date and file number are taken from the return header. The date
// and number go to the batch, and the name goes to the template title.
constexpr ReturnField returnHeader[] = {
    {47, 30, [](ReturnContext& c, const RecordSlice& f) { c.titulo.Cedente.Nome = f.trimmed(); }},
    {95, 6, [](ReturnContext& c, const RecordSlice& f) { c.cobranca.DataArquivo = f.date(); }},
    {390, 5, [](ReturnContext& c, const RecordSlice& f) { c.cobranca.NumeroArquivo = f.integer(); }},
};

// Reads one detail line into the shared template title, which readCnab400Details receives through
// the context.
constexpr ReturnField returnDetail[] = {
    {2, 2,
     [](ReturnContext& c, const RecordSlice& f) {
         c.titulo.Cedente.TipoInscricao = registrationKindRead(f.raw());
     }},
    {4, 14, [](ReturnContext& c, const RecordSlice& f) { c.titulo.Cedente.NumeroCPFCGC = f.text(); }},
    {18, 4,
     [](ReturnContext& c, const RecordSlice& f) { c.titulo.Cedente.ContaBancaria.CodigoAgencia = f.text(); }},
    {22, 11,
     [](ReturnContext& c, const RecordSlice& f) { c.titulo.Cedente.ContaBancaria.NumeroConta = f.text(); }},
    {33, 1,
     [](ReturnContext& c, const RecordSlice& f) { c.titulo.Cedente.ContaBancaria.DigitoConta = f.text(); }},
    {38, 25, [](ReturnContext& c, const RecordSlice& f) { c.titulo.SeuNumero = f.trimmed(); }},
    {63, 10, [](ReturnContext& c, const RecordSlice& f) { c.titulo.NossoNumero = f.text(); }},
    {80, 3,
     [](ReturnContext& c, const RecordSlice& f) {
         // The same three-character slice at 80 is read twice: as an integer for the occurrence
         // and as text for the rejection reason.
         c.titulo.TipoOcorrencia = returnOccurrence104Cnab400(f.integer());
         c.titulo.MotivoRejeicaoComando = f.text();
     }},
    {107, 2, [](ReturnContext& c, const RecordSlice& f) { c.titulo.Carteira = f.text(); }},
    {153, 13, [](ReturnContext& c, const RecordSlice& f) { c.titulo.ValorDocumento = f.amount(); }},
    {176, 13, [](ReturnContext& c, const RecordSlice& f) { c.titulo.ValorDespesaCobranca = f.amount(); }},
    {215, 13, [](ReturnContext& c, const RecordSlice& f) { c.titulo.ValorIOF = f.amount(); }},
    {228, 13, [](ReturnContext& c, const RecordSlice& f) { c.titulo.ValorAbatimento = f.amount(); }},
    {241, 13, [](ReturnContext& c, const RecordSlice& f) { c.titulo.ValorDesconto = f.amount(); }},
    {267, 13, [](ReturnContext& c, const RecordSlice& f) { c.titulo.ValorMoraJuros = f.amount(); }},
    {280, 13, [](ReturnContext& c, const RecordSlice& f) { c.titulo.ValorOutrosCreditos = f.amount(); }},
    {294, 6, [](ReturnContext& c, const RecordSlice& f) { c.titulo.DataCredito = f.date(); }},
    {325, 30, [](ReturnContext& c, const RecordSlice& f) { c.titulo.Sacado.Nome = f.trimmed(); }},
};

} // namespace

// Output is one header, one detail per title and one trailer, so the reservation below is n + 2.
bool writeCaixaRemittance400(const TBolCobranca& cobranca, std::vector<std::string>& linhas) {
    linhas.clear();
    requireTitles(cobranca);
    const auto contexto = [&](const TBolTitulo& titulo, int indice) {
        return RemittanceContext{cobranca, titulo, indice, kCaixaCode, kCaixaName};
    };
    linhas.reserve(cobranca.Titulos.size() + 2);
    linhas.push_back(buildRecord(remittanceHeader, 400, contexto(cobranca.Titulos.front(), 0)));
    for (std::size_t i = 0; i < cobranca.Titulos.size(); ++i) {
        const TBolTitulo& titulo = cobranca.Titulos[i];
        // A title from another bank throws after the earlier details are already in linhas. This
        // message, unlike the 240 one, does not name the title.
        if (!belongsToBank(titulo, kCaixaCode))
            throw Error(formatMessage("Titulo não pertence ao banco %s - %s", {kCaixaCode, kCaixaName}));
        linhas.push_back(buildRecord(remittanceDetail, 400, contexto(titulo, static_cast<int>(i))));
    }
    // Like the header, the trailer is built from the first title's context.
    linhas.push_back(cnab400Trailer(contexto(cobranca.Titulos.front(), 0)));
    return true;
}

bool readCaixaReturn400(TBolCobranca& cobranca, const std::vector<std::string>& linhas) {
    cobranca.Titulos.clear();
    requireLines(linhas);
    const std::string& cabecalho = linhas.front();
    // A wrong length marks the batch as laOutro before throwing, as the 240 reader does.
    if (cabecalho.size() != 400) {
        cobranca.LayoutArquivo = laOutro;
        throw FileError("Tamanho de registro diferente de 400 bytes. Tamanho = " +
                            std::to_string(cabecalho.size()) + " bytes",
                        1);
    }
    cobranca.LayoutArquivo = laCNAB400;
    // Positions 1 to 19 must hold this literal, and positions 77 to 79 must hold the bank code
    // that the remittance header writes at 77.
    if (positions(cabecalho, 1, 19) != "02RETORNO01COBRANCA")
        throw FileError(cobranca.NomeArquivo + " não é um arquivo de retorno de cobrança com layout CNAB400",
                        1);
    if (positions(cabecalho, 77, 3) != kCaixaCode)
        throw FileError(
            formatMessage("Este não é um retorno de cobrança do banco %s - %s", {kCaixaCode, kCaixaName}), 1);

    // The template carries the bank code, and the header values are read into it before the
    // details are copied from it.
    TBolTitulo titulo;
    titulo.Cedente.ContaBancaria.Banco.SetCodigo(kCaixaCode);
    ReturnContext contexto{cobranca, titulo};
    readRecord(returnHeader, cabecalho, 1, contexto);
    readCnab400Details(returnDetail, linhas, contexto);
    return true;
}

} // namespace boleto::cnab
