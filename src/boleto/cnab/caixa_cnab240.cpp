// Bank 104's CNAB 240 remittance and return: a file header, one lot of titles (segments P and Q when
// sending, T and U when reading back), a lot trailer and a file trailer.

#include "boleto/cnab/codec_caixa.h"

#include "boleto/cnab/batch_checks.h"
#include "boleto/cnab/codes.h"
#include "boleto/cnab/file_check.h"
#include "boleto/cnab/file_error.h"
#include "boleto/cnab/remittance_sources.h"
#include "boleto/cnab/return_record.h"
#include "boleto/engine/check_digits.h"

#include <algorithm>
#include <chrono>

namespace boleto::cnab {

namespace {

// Name shown next to kCaixaCode in the bank-mismatch error messages and carried in every
// RemittanceContext this file builds.
constexpr std::string_view kCaixaName = "Caixa Econ. Federal";

// Maps the beneficiary's registration kind to the one-digit code: "1" for pessoa física, "2" for
// pessoa jurídica, and "3" for tiOutro or any other value, since those fall out of the switch.
std::string beneficiaryKind240(const RemittanceContext& c) {
    switch (c.titulo.Cedente.TipoInscricao) {
    case tiPessoaFisica:
        return "1";
    case tiPessoaJuridica:
        return "2";
    case tiOutro:
        break;
    }
    return "3";
}

// Same mapping for the payer, except that tiOutro and any other value give "9" instead of the
// beneficiary's "3".
std::string payerKind240(const RemittanceContext& c) {
    switch (c.titulo.Sacado.TipoInscricao) {
    case tiPessoaFisica:
        return "1";
    case tiPessoaJuridica:
        return "2";
    case tiOutro:
        break;
    }
    return "9";
}

// Check digit of agency and account together: agency as five digits, account as twelve.
std::string branchAccountDigit(const RemittanceContext& c) {
    // The 17 digits are agency padded to five and account padded to twelve, in that order. For
    // example, agency "1234" and account "567" give "01234" + "000000000567". The mod11 result is
    // written in a one-digit field in the header, lot header and segment P.
    return std::to_string(
        mod11(zeroPadded(source::branch(c), 5) + zeroPadded(source::accountNumber(c), 12), 9));
}

std::string fileNumber(const RemittanceContext& c) {
    // The same batch number goes into the file header as six digits and into the lot header as
    // eight.
    return std::to_string(c.cobranca.NumeroArquivo);
}

std::string movementCode(const RemittanceContext& c) {
    // Each title's P and Q segments carry the same movement code, taken from the title.
    return remittanceMovement104(c.titulo);
}

// Whole days from the due date to a later date; the field holds at most `digitos` digits.
std::string daysAfterDue(const TBolTitulo& titulo, const DateTime& data, int digitos, std::string_view oQue) {
    // Only the date parts are subtracted, so times of day do not affect the count. Callers pass
    // only dates later than the due date, so the count is not negative.
    const long dias = (data.date() - titulo.DataVencimento.date()).count();
    std::string texto = std::to_string(dias);
    // The check uses the decimal length. With digitos 2, a protest 100 days after the due date
    // gives "100" and throws; 99 still fits.
    if (static_cast<int>(texto.size()) > digitos)
        throw Error(formatMessage("Prazo de %s de %s dias após o vencimento excede o campo do arquivo remessa"
                                  " - Nosso número: %s / Seu número: %s",
                                  {oQue, texto, titulo.NossoNumero, titulo.SeuNumero}));
    // Left-pads with zeros to exactly digitos characters. For example, 5 days with digitos 3 gives
    // "005".
    return std::string(static_cast<std::size_t>(digitos) - texto.size(), '0') + texto;
}

// Protest: "1" and the days after the due date, or "3" and zeros when there is no later protest date.
std::string protestCode(const RemittanceContext& c) {
    const TBolTitulo& t = c.titulo;
    // "1" plus two digits fills the three-digit field at position 221. For example, protest on the
    // 20th of a title due on the 15th gives "105". A missing or earlier protest date gives "300".
    if (t.DataProtesto > t.DataVencimento)
        return "1" + daysAfterDue(t, t.DataProtesto, 2, "protesto");
    return "300";
}

// Write-off: "1" and the days after the due date, or "2" and zeros when there is no later write-off date.
std::string writeOffCode(const RemittanceContext& c) {
    const TBolTitulo& t = c.titulo;
    // "1" plus three digits fills the four-digit field at 224. For example, 30 days gives "1030".
    // Without a later write-off date the field is "2000", and more than 999 days throws.
    if (t.DataBaixa > t.DataVencimento)
        return "1" + daysAfterDue(t, t.DataBaixa, 3, "baixa");
    return "2000";
}

bool hasInterest(const RemittanceContext& c) {
    // Only a strictly positive amount counts; zero or negative interest writes code "4" with an
    // empty date and a zero amount in segment P.
    return c.titulo.ValorMoraJuros > Currency();
}

bool hasDiscount(const RemittanceContext& c) {
    // Only a strictly positive discount counts; otherwise segment P writes code "0" with an empty
    // date and a zero amount.
    return c.titulo.ValorDesconto > Currency();
}

std::string recordsInLot(const RemittanceContext& c) {
    // Counts the lot header, the lot trailer and a P and a Q for each title. For example, 3 titles
    // give 2 + 6 = 8, which matches what writeCaixaRemittance240 emits inside the lot.
    return std::to_string(2 + 2 * c.cobranca.Titulos.size());
}

std::string recordsInFile(const RemittanceContext& c) {
    // Adds the file header and file trailer to the lot count. For example, 3 titles give 4 + 6 =
    // 10, the same number of lines the writer reserves and emits.
    return std::to_string(4 + 2 * c.cobranca.Titulos.size());
}

// Each entry is a 1-based start position and a width, and together they cover positions 1 to 240
// of the file header. The "1" at position 143 is the byte that readCaixaReturn240 and LerRetorno
// require to be '2' in a return file.
constexpr RemittanceField fileHeader[] = {
    constantField(1, "104"),
    constantField(4, "0000"),
    constantField(8, "0"),
    blankField(9, 9),
    numberField(18, 1, "Tipo de inscrição do cedente", beneficiaryKind240),
    numberField(19, 14, "CPF/CNPJ do cedente", source::beneficiaryDocument),
    numberField(33, 16, "Código do cedente", source::beneficiaryCode),
    blankField(49, 4),
    numberField(53, 5, "Agência", source::branch),
    numberField(58, 1, "Dígito da agência", source::branchDigit),
    numberField(59, 12, "Conta", source::accountNumber),
    numberField(71, 1, "Dígito da conta", source::accountDigit),
    numberField(72, 1, "Dígito de agência e conta", branchAccountDigit),
    textField(73, 30, source::beneficiaryName),
    textField(103, 30, [](const RemittanceContext&) -> std::string { return "CAIXA ECONOMICA FEDERAL"; }),
    blankField(133, 10),
    constantField(143, "1"),
    dateField(144, 8, source::fileDate),
    timeField(152, source::fileDate),
    numberField(158, 6, "Número do arquivo", fileNumber),
    constantField(164, "030"),
    zeroField(167, 5),
    blankField(172, 20),
    textField(192, 20,
              [](const RemittanceContext& c) -> std::string {
                  // Only a tmRemessaTeste batch marks the header as a test. GerarRemessa leaves
                  // that value in place and turns any other non-remittance type into tmRemessa.
                  return c.cobranca.TipoMovimento == tmRemessaTeste ? "REMESSA-TESTE" : "";
              }),
    blankField(212, 29),
};

// The lot header repeats the beneficiary block shifted one position to the right, with the
// document field one digit wider. It puts the file number at 184 and the date at 192, the
// positions returnLotHeader reads back.
constexpr RemittanceField lotHeader[] = {
    constantField(1, "104"),
    constantField(4, "0001"),
    constantField(8, "1"),
    constantField(9, "R"),
    constantField(10, "01"),
    constantField(12, "00"),
    constantField(14, "020"),
    blankField(17, 1),
    numberField(18, 1, "Tipo de inscrição do cedente", beneficiaryKind240),
    numberField(19, 15, "CPF/CNPJ do cedente", source::beneficiaryDocument),
    numberField(34, 16, "Código do cedente", source::beneficiaryCode),
    blankField(50, 4),
    numberField(54, 5, "Agência", source::branch),
    numberField(59, 1, "Dígito da agência", source::branchDigit),
    numberField(60, 12, "Conta", source::accountNumber),
    numberField(72, 1, "Dígito da conta", source::accountDigit),
    numberField(73, 1, "Dígito de agência e conta", branchAccountDigit),
    textField(74, 30, source::beneficiaryName),
    blankField(104, 80),
    numberField(184, 8, "Número do arquivo", fileNumber),
    dateField(192, 8, source::fileDate),
    blankField(200, 41),
};

// Record numbers inside the lot are 2 * indice + 1 for P and 2 * indice + 2 for Q. The first title
// gets 1 and 2, and the second gets 3 and 4. The lot header is not numbered.
constexpr RemittanceField segmentP[] = {
    constantField(1, "104"),
    constantField(4, "0001"),
    constantField(8, "3"),
    numberField(9, 5, "Número do registro no lote",
                [](const RemittanceContext& c) { return std::to_string(2 * c.indice + 1); }),
    constantField(14, "P"),
    blankField(15, 1),
    numberField(16, 2, "Código de movimento", movementCode),
    numberField(18, 5, "Agência", source::branch),
    numberField(23, 1, "Dígito da agência", source::branchDigit),
    numberField(24, 12, "Conta", source::accountNumber),
    numberField(36, 1, "Dígito da conta", source::accountDigit),
    numberField(37, 1, "Dígito de agência e conta", branchAccountDigit),
    blankField(38, 9),
    numberField(47, 11, "Nosso número", source::nossoNumero),
    constantField(58, "111"),
    numberField(61, 2, "Identificação da emissão do boleto",
                [](const RemittanceContext& c) { return slipEmissionPair104(c.titulo); }),
    numberField(63, 11, "Seu número", source::seuNumero, FieldContent::Alphanumeric),
    blankField(74, 4),
    dateField(78, 8, source::dueDate),
    amountField(86, 15, source::documentAmount),
    zeroField(101, 5),
    blankField(106, 1),
    numberField(
        107, 2, "Espécie do documento",
        [](const RemittanceContext& c) { return documentKindCode104Cnab240(c.titulo.EspecieDocumento); }),
    textField(109, 1, source::acceptance),
    dateField(110, 8, source::documentDate),
    numberField(118, 1, "Código de juros",
                [](const RemittanceContext& c) -> std::string { return hasInterest(c) ? "1" : "4"; }),
    dateField(
        119, 8,
        [](const RemittanceContext& c) { return hasInterest(c) ? c.titulo.DataMoraJuros : DateTime(); }),
    amountField(
        127, 15,
        [](const RemittanceContext& c) { return hasInterest(c) ? c.titulo.ValorMoraJuros : Currency(); }),
    numberField(142, 1, "Código de desconto",
                [](const RemittanceContext& c) -> std::string { return hasDiscount(c) ? "1" : "0"; }),
    dateField(143, 8,
              [](const RemittanceContext& c) { return hasDiscount(c) ? c.titulo.DataDesconto : DateTime(); }),
    amountField(
        151, 15,
        [](const RemittanceContext& c) { return hasDiscount(c) ? c.titulo.ValorDesconto : Currency(); }),
    amountField(166, 15, source::iofAmount),
    amountField(181, 15, source::rebateAmount),
    textField(196, 25, source::seuNumero),
    numberField(221, 3, "Prazo de protesto", protestCode),
    numberField(224, 4, "Prazo de baixa", writeOffCode),
    constantField(228, "09"),
    blankField(230, 11),
};

// Segment Q carries only the payer's identity and address. Its record number follows its title's
// P, and it uses the same movement code.
constexpr RemittanceField segmentQ[] = {
    constantField(1, "104"),
    constantField(4, "0001"),
    constantField(8, "3"),
    numberField(9, 5, "Número do registro no lote",
                [](const RemittanceContext& c) { return std::to_string(2 * c.indice + 2); }),
    constantField(14, "Q"),
    blankField(15, 1),
    numberField(16, 2, "Código de movimento", movementCode),
    numberField(18, 1, "Tipo de inscrição do sacado", payerKind240),
    numberField(19, 15, "CPF/CNPJ do sacado", source::payerDocument),
    textField(34, 40, source::payerName),
    textField(74, 40, source::payerAddress),
    textField(114, 15, source::payerDistrict),
    formattedField(129, 8, source::payerCep),
    textField(137, 15, source::payerCity),
    formattedField(152, 2, source::payerState),
    constantField(154, "0"),
    zeroField(155, 15),
    blankField(170, 71),
};

// The lot trailer's only computed field is the record count from recordsInLot. The rest is
// constant, zeros or blanks.
constexpr RemittanceField lotTrailer[] = {
    constantField(1, "104"),
    constantField(4, "0001"),
    constantField(8, "5"),
    blankField(9, 9),
    numberField(18, 6, "Quantidade de registros do lote", recordsInLot),
    zeroField(24, 23),
    blankField(47, 23),
    zeroField(70, 23),
    blankField(93, 148),
};

// Position 18 is the constant 000001, consistent with the single lot the writer produces. Position
// 24 holds the whole-file line count.
constexpr RemittanceField fileTrailer[] = {
    constantField(1, "104"),     constantField(4, "9999"),
    constantField(8, "9"),       blankField(9, 9),
    constantField(18, "000001"), numberField(24, 6, "Quantidade de registros do arquivo", recordsInFile),
    blankField(30, 211),
};

// Reads the beneficiary block of the return file header into the template title. Because that
// template is copied for every title pushed, these values appear in each returned title.
constexpr ReturnField returnFileHeader[] = {
    {18, 1,
     [](ReturnContext& c, const RecordSlice& f) {
         c.titulo.Cedente.TipoInscricao = registrationKindRead(f.raw());
     }},
    {19, 14, [](ReturnContext& c, const RecordSlice& f) { c.titulo.Cedente.NumeroCPFCGC = f.text(); }},
    {33, 16, [](ReturnContext& c, const RecordSlice& f) { c.titulo.Cedente.CodigoCedente = f.text(); }},
    {53, 5,
     [](ReturnContext& c, const RecordSlice& f) { c.titulo.Cedente.ContaBancaria.CodigoAgencia = f.text(); }},
    {58, 1,
     [](ReturnContext& c, const RecordSlice& f) { c.titulo.Cedente.ContaBancaria.DigitoAgencia = f.text(); }},
    {59, 12,
     [](ReturnContext& c, const RecordSlice& f) { c.titulo.Cedente.ContaBancaria.NumeroConta = f.text(); }},
    {71, 1,
     [](ReturnContext& c, const RecordSlice& f) { c.titulo.Cedente.ContaBancaria.DigitoConta = f.text(); }},
    {73, 30, [](ReturnContext& c, const RecordSlice& f) { c.titulo.Cedente.Nome = f.trimmed(); }},
};

// The return's file number and file date are read from positions 184 and 192 of the lot header,
// where the remittance lot header also writes them.
constexpr ReturnField returnLotHeader[] = {
    {184, 8, [](ReturnContext& c, const RecordSlice& f) { c.cobranca.NumeroArquivo = f.integer(); }},
    {192, 8, [](ReturnContext& c, const RecordSlice& f) { c.cobranca.DataArquivo = f.date(); }},
};

// Segment T supplies the occurrence, the identifying numbers, the due date, the face value, the
// payer, the collection fee and the rejection reasons of one title.
constexpr ReturnField segmentT[] = {
    {16, 2,
     [](ReturnContext& c, const RecordSlice& f) {
         // The two raw characters at position 16 are the bank's occurrence code.
         // returnOccurrence104Cnab240 translates them.
         c.titulo.TipoOcorrencia = returnOccurrence104Cnab240(f.raw());
     }},
    {47, 10, [](ReturnContext& c, const RecordSlice& f) { c.titulo.NossoNumero = f.text(); }},
    {59, 11, [](ReturnContext& c, const RecordSlice& f) { c.titulo.SeuNumero = f.trimmed(); }},
    {74, 8, [](ReturnContext& c, const RecordSlice& f) { c.titulo.DataVencimento = f.date(); }},
    {82, 15, [](ReturnContext& c, const RecordSlice& f) { c.titulo.ValorDocumento = f.amount(); }},
    {133, 1,
     [](ReturnContext& c, const RecordSlice& f) {
         c.titulo.Sacado.TipoInscricao = registrationKindRead(f.raw());
     }},
    {134, 15, [](ReturnContext& c, const RecordSlice& f) { c.titulo.Sacado.NumeroCPFCGC = f.text(); }},
    {149, 40, [](ReturnContext& c, const RecordSlice& f) { c.titulo.Sacado.Nome = f.trimmed(); }},
    {199, 15, [](ReturnContext& c, const RecordSlice& f) { c.titulo.ValorDespesaCobranca = f.amount(); }},
    {214, 10, [](ReturnContext& c, const RecordSlice& f) { c.titulo.MotivoRejeicaoComando = f.trimmed(); }},
};

// Segment U adds the amounts actually settled and the credit date to the title that its preceding
// segment T started.
constexpr ReturnField segmentU[] = {
    {18, 15, [](ReturnContext& c, const RecordSlice& f) { c.titulo.ValorMoraJuros = f.amount(); }},
    {33, 15, [](ReturnContext& c, const RecordSlice& f) { c.titulo.ValorDesconto = f.amount(); }},
    {48, 15, [](ReturnContext& c, const RecordSlice& f) { c.titulo.ValorAbatimento = f.amount(); }},
    {63, 15, [](ReturnContext& c, const RecordSlice& f) { c.titulo.ValorIOF = f.amount(); }},
    {108, 15, [](ReturnContext& c, const RecordSlice& f) { c.titulo.ValorOutrasDespesas = f.amount(); }},
    {123, 15, [](ReturnContext& c, const RecordSlice& f) { c.titulo.ValorOutrosCreditos = f.amount(); }},
    {146, 8, [](ReturnContext& c, const RecordSlice& f) { c.titulo.DataCredito = f.date(); }},
};

// The segment letter is at 1-based position 14, where constantField(14, ...) writes "P" or "Q". A
// line shorter than 14 characters never counts as a segment.
bool isSegment(const std::string& registro, char segmento) {
    return registro.size() >= 14 && registro[13] == segmento;
}

} // namespace

// Output order is file header, lot header, a P and a Q for each title, lot trailer, then file
// trailer. Any throw leaves the records appended so far in linhas.
bool writeCaixaRemittance240(const TBolCobranca& cobranca, std::vector<std::string>& linhas) {
    linhas.clear();
    if (cobranca.Titulos.empty())
        throw Error("Não há títulos para gerar remessa");
    // Builds the per-title context. The index is what numbers the P and Q records inside the lot.
    const auto contexto = [&](const TBolTitulo& titulo, int indice) {
        return RemittanceContext{cobranca, titulo, indice, kCaixaCode, kCaixaName};
    };
    // Headers and trailers use the first title's context, so beneficiary, agency and account in
    // those records come from that title.
    const RemittanceContext cabecalho = contexto(cobranca.Titulos.front(), 0);
    // Reserves 2n + 4, which is exactly the number of records emitted and the count written by
    // recordsInFile.
    linhas.reserve(2 * cobranca.Titulos.size() + 4);
    linhas.push_back(buildRecord(fileHeader, 240, cabecalho));
    linhas.push_back(buildRecord(lotHeader, 240, cabecalho));
    for (std::size_t i = 0; i < cobranca.Titulos.size(); ++i) {
        const TBolTitulo& titulo = cobranca.Titulos[i];
        // Titles are checked as the loop reaches them, so a title of another bank throws after the
        // earlier titles' segments were already built.
        if (!belongsToBank(titulo, kCaixaCode))
            throw Error(formatMessage("O título (Nosso Número: %s) não pertence ao banco %s (%s)",
                                      {titulo.NossoNumero, kCaixaCode, kCaixaName}));
        const RemittanceContext detalhe = contexto(titulo, static_cast<int>(i));
        linhas.push_back(buildRecord(segmentP, 240, detalhe));
        linhas.push_back(buildRecord(segmentQ, 240, detalhe));
    }
    linhas.push_back(buildRecord(lotTrailer, 240, cabecalho));
    linhas.push_back(buildRecord(fileTrailer, 240, cabecalho));
    return true;
}

bool readCaixaReturn240(TBolCobranca& cobranca, const std::vector<std::string>& linhas) {
    cobranca.Titulos.clear();
    requireLines(linhas);
    const std::string& cabecalho = linhas.front();
    // The length is checked before byte 142 is read. A wrong length marks the batch as laOutro
    // before throwing.
    if (cabecalho.size() != 240) {
        cobranca.LayoutArquivo = laOutro;
        throw FileError("Tamanho de registro diferente de 240 bytes. Tamanho = " +
                            std::to_string(cabecalho.size()) + " bytes",
                        1);
    }
    cobranca.LayoutArquivo = laCNAB240;
    // Index 142 is position 143, where a remittance writes "1". A return must have '2' there.
    if (cabecalho[142] != '2')
        throw FileError(cobranca.NomeArquivo + " não é um arquivo de retorno de cobrança com layout CNAB240",
                        1);
    // Positions 1 to 3 must hold the bank code.
    if (positions(cabecalho, 1, 3) != kCaixaCode)
        throw FileError(
            formatMessage("Este não é um retorno de cobrança do banco %s - %s", {kCaixaCode, kCaixaName}), 1);
    // Position 8 must be record type '0', the file header.
    if (cabecalho[7] != '0')
        throw FileError(
            "Este não é um registro HEADER válido para arquivo de retorno de cobrança com layout CNAB240", 1);

    // The single template title starts with the bank code set. The header, T and U readers then
    // overwrite its fields in place.
    TBolTitulo titulo;
    titulo.Cedente.ContaBancaria.Banco.SetCodigo(kCaixaCode);
    ReturnContext contexto{cobranca, titulo};
    readRecord(returnFileHeader, cabecalho, 1, contexto);

    // Positions 9 to 11 of the second line must read "T01", where the remittance lot header writes
    // "R" and "01".
    if (linhas.size() < 2 || positions(linhas[1], 9, 3) != "T01")
        throw FileError("Este não é um lote de retorno de cobrança", 2);
    // The length is checked only after the identity check, so a short line that is not a lot
    // header reports the lot error.
    requireLength(linhas[1], 240, 2);
    readRecord(returnLotHeader, linhas[1], 2, contexto);

    // The file ends with the lot trailer and the file trailer; when they are missing, the details run to the
    // end and the reading stops there, after the titles. A detail segment other than T and U is passed by.
    const std::size_t total = linesWithContent(linhas);
    std::size_t fim = total;
    if (fim > 2 && recordType240(linhas[fim - 1]) == '9')
        --fim;
    if (fim > 2 && recordType240(linhas[fim - 1]) == '5')
        --fim;
    const auto inicio = linhas.begin() + 2;
    // Reserves room for as many titles as there are T segments. std::max keeps the range end from
    // falling before inicio when fewer than two lines have content.
    reserveTitles(cobranca,
                  static_cast<std::size_t>(std::count_if(
                      inicio, linhas.begin() + static_cast<std::ptrdiff_t>(std::max<std::size_t>(fim, 2)),
                      [](const std::string& registro) { return isSegment(registro, 'T'); })));
    const auto readSegment = [&](std::size_t i, std::span<const ReturnField> layout) {
        // Converts the 0-based index to the 1-based line number used in error messages.
        const int linha = static_cast<int>(i) + 1;
        requireLength(linhas[i], 240, linha);
        readRecord(layout, linhas[i], linha, contexto);
    };
    for (std::size_t i = 2; i < fim; ++i) {
        // A U directly after its T is consumed by the ++i below, so any U seen here has no T
        // before it.
        if (isSegment(linhas[i], 'U'))
            throw FileError("Segmento U da linha " + std::to_string(i + 1) +
                                " sem o segmento T do seu título na linha anterior",
                            static_cast<int>(i) + 1);
        // Segments other than T and U, and lines too short to carry a letter, are skipped.
        if (!isSegment(linhas[i], 'T'))
            continue;
        readSegment(i, segmentT);
        // U is optional. When it is absent, only the T fields are written into the template before
        // it is copied.
        if (i + 1 < fim && isSegment(linhas[i + 1], 'U'))
            readSegment(++i, segmentU);
        // Pushes a copy of the template, so later segments do not change titles already stored.
        cobranca.Titulos.push_back(titulo);
    }
    // Receives total rather than fim, so the trailer lines trimmed above stay in its range.
    requireTrailers(linhas, total, laCNAB240);
    return true;
}

} // namespace boleto::cnab
