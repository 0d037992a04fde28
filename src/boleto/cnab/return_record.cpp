/*
 * Converts the fixed positions of bank return records into the batch's values. readRecord cuts
 * each field of a layout into a RecordSlice that carries its line and position. The field's fill
 * function converts the slice and stores the result in the ReturnContext, so any conversion error
 * names the exact line and positions. readCnab400Details drives this over the detail lines of a
 * CNAB 400 return, reusing one working title and appending a copy of it per record into storage
 * reserved beforehand.
 */
#include "boleto/cnab/return_record.h"

#include "boleto/cnab/file_check.h"
#include "boleto/cnab/file_error.h"
#include "boleto/engine/formatting.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace boleto::cnab {

namespace {

bool allEqual(std::string_view texto, char c) {
    return texto.find_first_not_of(c) == std::string_view::npos;
}

// Reads a run of digits; false when the text is empty, holds anything else or is too long.
bool readDigits(std::string_view texto, std::int64_t& valor) {
    // Eighteen digits always fit in int64, so the accumulation below cannot overflow.
    if (!isAllDigits(texto) || texto.size() > 18)
        return false;
    valor = 0;
    for (char c : texto)
        valor = valor * 10 + (c - '0');
    return true;
}

// A title takes some 2.8 KB, so the titles of a large return fill hundreds of megabytes of fresh memory,
// and the kernel's one fault for every 4 KB page first touched costs more than reading the records. Backing
// the storage with large pages takes that cost away; the request is a hint, and memory it does not cover
// works as before.
void adviseHugePages(const void* inicio, std::size_t tamanho) {
#ifdef MADV_HUGEPAGE
    // A large page is 2 MB; smaller regions gain nothing from the request and are left alone.
    constexpr std::size_t paginaGrande = 2 << 20;
    if (tamanho < paginaGrande)
        return;
    const auto pagina = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto endereco = reinterpret_cast<std::uintptr_t>(inicio);
    // madvise needs a page-aligned start, so the range is shrunk to whole pages inside the block:
    // the start is rounded up and the end rounded down.
    const std::uintptr_t primeira = (endereco + pagina - 1) & ~(pagina - 1);
    const std::uintptr_t fim = (endereco + tamanho) & ~(pagina - 1);
    ::madvise(reinterpret_cast<void*>(primeira), fim - primeira, MADV_HUGEPAGE);
#endif
}

// The file's single-byte characters, read as Latin-1, in UTF-8.
std::string latin1Text(std::string_view bruto) {
    std::string resultado;
    resultado.reserve(bruto.size());
    for (char c : bruto) {
        const auto byte = static_cast<unsigned char>(c);
        // Each Latin-1 byte maps to the code point of the same value, and those from 0x80 up take
        // two UTF-8 bytes. Example: 0xE9 gives 0xC3 0xA9.
        if (byte < 0x80) {
            resultado += c;
        } else {
            resultado += static_cast<char>(0xC0 | (byte >> 6));
            resultado += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return resultado;
}

} // namespace

std::string RecordSlice::text() const {
    return latin1Text(m_raw);
}

// Blanks and control characters are single bytes that stay as they are in UTF-8, so trimming the raw
// characters trims the text.
std::string RecordSlice::trimmed() const {
    return latin1Text(stripBlanks(m_raw));
}

Currency RecordSlice::amount() const {
    std::int64_t centavos = 0;
    // Blanks around the digits are stripped first. Example: "000000012345" gives 12345 cents,
    // which is 123.45.
    if (!readDigits(stripBlanks(m_raw), centavos))
        refuse("um valor válido");
    return Currency::fromCents(centavos);
}

int RecordSlice::integer() const {
    std::int64_t numero = 0;
    // The nine-digit cap keeps the value inside int before the cast.
    if (!readDigits(stripBlanks(m_raw), numero) || numero > 999999999)
        refuse("um número válido");
    return static_cast<int>(numero);
}

DateTime RecordSlice::date() const {
    // Zeros or blanks across the whole field mean no date and give a default DateTime. A field
    // mixing the two is read as digits and refused.
    if (allEqual(m_raw, '0') || allEqual(m_raw, ' '))
        return {};
    std::int64_t dia = 0;
    std::int64_t mes = 0;
    std::int64_t ano = 0;
    const bool anoCompleto = m_raw.size() == 8;
    if ((m_raw.size() != 6 && !anoCompleto) || !readDigits(m_raw.substr(0, 2), dia) ||
        !readDigits(m_raw.substr(2, 2), mes) || !readDigits(m_raw.substr(4), ano))
        refuse("uma data válida");
    if (!anoCompleto)
        ano += ano > 69 ? 1900 : 2000;
    const std::chrono::year_month_day ymd{std::chrono::year(static_cast<int>(ano)),
                                          std::chrono::month(static_cast<unsigned>(mes)),
                                          std::chrono::day(static_cast<unsigned>(dia))};
    // ymd.ok rejects impossible days that the digit checks let through, such as 31 April, or 29
    // February outside a leap year.
    if (!ymd.ok())
        refuse("uma data válida");
    return DateTime::fromDate(static_cast<int>(ano), static_cast<unsigned>(mes), static_cast<unsigned>(dia));
}

void RecordSlice::refuse(std::string_view oQueSeEsperava) const {
    // This is the last position the slice covers; a slice that positions cut short reports its
    // shorter end.
    const int ultima = m_position + static_cast<int>(m_raw.size()) - 1;
    throw FileError("\"" + text() + "\" não é " + std::string(oQueSeEsperava) + " na linha " +
                        std::to_string(m_line) + ", posições " + std::to_string(m_position) + " a " +
                        std::to_string(ultima),
                    m_line);
}

std::string_view positions(std::string_view registro, std::size_t primeira, std::size_t largura) {
    // A field starting past the record's end gives an empty view, and substr itself shortens one
    // that runs over the end.
    if (primeira - 1 >= registro.size())
        return {};
    return registro.substr(primeira - 1, largura);
}

void readRecord(std::span<const ReturnField> layout, std::string_view registro, int linha,
                ReturnContext& ctx) {
    for (const ReturnField& campo : layout) {
        // fill gets a view into the caller's line, not a copy of its characters.
        const RecordSlice fatia(positions(registro, campo.posicao, campo.largura), linha, campo.posicao);
        campo.fill(ctx, fatia);
    }
}

void requireLength(std::string_view registro, std::size_t largura, int linha) {
    if (registro.size() != largura)
        throw FileError("O registro da linha " + std::to_string(linha) + " tem " +
                            std::to_string(registro.size()) + " caracteres; o layout pede " +
                            std::to_string(largura),
                        linha);
}

void readCnab400Details(std::span<const ReturnField> detalhe, const std::vector<std::string>& linhas,
                        ReturnContext& ctx) {
    const std::size_t total = linesWithContent(linhas);
    // The last content line is taken as the trailer only when it starts with '9' and is not the
    // header line; otherwise the scan for details runs to the end.
    const std::size_t fim = total >= 2 && linhas[total - 1].starts_with('9') ? total - 1 : total;
    const auto ehDetalhe = [](const std::string& registro) { return registro.starts_with('1'); };
    // The detail records are counted first so that the batch's storage is sized once for them
    // before any is read.
    reserveTitles(ctx.cobranca,
                  static_cast<std::size_t>(std::count_if(
                      linhas.begin() + 1, linhas.begin() + static_cast<std::ptrdiff_t>(fim), ehDetalhe)));
    for (std::size_t i = 1; i < fim; ++i) {
        // Lines of other types, blank lines included, are skipped without a length check.
        if (!ehDetalhe(linhas[i]))
            continue;
        const int linha = static_cast<int>(i) + 1;
        requireLength(linhas[i], 400, linha);
        readRecord(detalhe, linhas[i], linha, ctx);
        // ctx.titulo is reused from record to record, so a field the layout does not fill keeps
        // the previous record's value in the next copy.
        ctx.cobranca.Titulos.push_back(ctx.titulo);
    }
    requireTrailers(linhas, total, laCNAB400);
}

void reserveTitles(TBolCobranca& cobranca, std::size_t quantidade) {
    cobranca.Titulos.reserve(quantidade);
    // The advice covers the whole reserved capacity, not only the part already in use.
    adviseHugePages(cobranca.Titulos.data(), cobranca.Titulos.capacity() * sizeof(TBolTitulo));
}

TTipoInscricao registrationKindRead(std::string_view codigo) {
    // Both two-digit and one-digit codes are accepted, so CNAB 400 and CNAB 240 returns share this
    // function. Anything else, blanks included, gives tiOutro.
    if (codigo == "01" || codigo == "1")
        return tiPessoaFisica;
    if (codigo == "02" || codigo == "2")
        return tiPessoaJuridica;
    return tiOutro;
}

} // namespace boleto::cnab
