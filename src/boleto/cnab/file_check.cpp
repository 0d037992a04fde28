/*
 * Checks the shape of a CNAB file without parsing its fields. checkFile takes the layout from the
 * first record's length and flags each record whose length or type does not fit. For CNAB 240 it
 * also checks the T/U pairing of segments, then adds the trailer problems found over the lines
 * with content. All problems gather in one list sorted by line. trailerProblems and
 * requireTrailers are also exposed on their own; requireTrailers turns the first trailer problem
 * into a FileError.
 */
#include "boleto/cnab/file_check.h"

#include "boleto/cnab/file_error.h"
#include "boleto/cnab/return_record.h"
#include "boleto/engine/formatting.h"

#include <algorithm>
#include <string_view>

namespace boleto::cnab {

namespace {

constexpr std::string_view cnab240Types = "0123459";
constexpr std::string_view incompleteFile = ": o arquivo está incompleto; peça ao banco o arquivo inteiro";

// The record type of a line, or an empty text when the layout knows it.
std::string unknownType(const std::string& registro, TLayoutArquivo layout) {
    // CNAB 400 only asks for a digit in the first position, and any digit passes.
    if (layout == laCNAB400) {
        if (registro.empty() || registro[0] < '0' || registro[0] > '9')
            return "Tipo de registro desconhecido na posição 1";
        return {};
    }
    // A CNAB 240 record shorter than 8 characters has no type and is reported like an unknown one.
    if (registro.size() < 8 || cnab240Types.find(registro[7]) == std::string_view::npos)
        return "Tipo de registro desconhecido na posição 8";
    // A detail (type 3) needs an upper-case segment letter at position 14.
    if (registro[7] == '3' && (registro.size() < 14 || registro[13] < 'A' || registro[13] > 'Z'))
        return "Segmento de detalhe desconhecido na posição 14";
    return {};
}

char segment240(const std::string& registro) {
    // Gives a blank for anything but a detail long enough to carry a segment, so other records
    // never match T or U.
    return recordType240(registro) == '3' && registro.size() >= 14 ? registro[13] : ' ';
}

// A count a trailer carries at the given positions, checked against the file when the field is filled.
void checkCount(std::vector<RecordProblem>& problemas, const std::string& trailer, int linha,
                std::size_t primeira, std::size_t largura, std::string_view oQue, std::string_view onde,
                std::size_t esperado) {
    const std::string_view campo = positions(trailer, primeira, largura);
    // A blank field means the count was left out, and nothing is checked.
    if (stripBlanks(campo).empty())
        return;
    // Non-digit content or a different number is reported; for example, 000005 passes against 5
    // records.
    if (isAllDigits(campo) && std::stoull(std::string(campo)) == esperado)
        return;
    // The message quotes the field as found and its 1-based span; a width of 6 from 395 reads 395
    // a 400.
    problemas.push_back({linha, "O trailer informa \"" + std::string(campo) + "\" " + std::string(oQue) +
                                    " (posições " + std::to_string(primeira) + " a " +
                                    std::to_string(primeira + largura - 1) + "); " + std::string(onde) +
                                    " tem " + std::to_string(esperado)});
}

void cnab400Trailers(std::vector<RecordProblem>& problemas, const std::vector<std::string>& linhas,
                     std::size_t total) {
    // Line number used in messages, kept at 1 or more so that an empty range still points at a
    // line.
    const int ultima = static_cast<int>(std::max<std::size_t>(total, 1));
    // A single record cannot be both header and trailer, so one line alone is reported as lacking
    // the trailer.
    if (total < 2 || !linhas[total - 1].starts_with('9')) {
        problemas.push_back({ultima, "O arquivo termina na linha " + std::to_string(ultima) +
                                         " sem o registro trailer (tipo 9)" + std::string(incompleteFile)});
        return;
    }
    // The sequence number must equal the count of lines with content; for a header, 5 details and
    // the trailer, that is 000007.
    checkCount(problemas, linhas[total - 1], ultima, 395, 6, "como número de registros", "o arquivo", total);
}

void cnab240Trailers(std::vector<RecordProblem>& problemas, const std::vector<std::string>& linhas,
                     std::size_t total) {
    const int ultima = static_cast<int>(std::max<std::size_t>(total, 1));
    if (total < 2 || recordType240(linhas[total - 1]) != '9') {
        problemas.push_back({ultima, "O arquivo termina na linha " + std::to_string(ultima) +
                                         " sem o trailer de arquivo (registro tipo 9)" +
                                         std::string(incompleteFile)});
        return;
    }
    // Index of the line just before the file trailer, which must be the lot trailer.
    const std::size_t trailerLote = total - 2;
    if (total < 3 || recordType240(linhas[trailerLote]) != '5') {
        problemas.push_back(
            {ultima - 1, "Falta o trailer de lote (registro tipo 5) antes do trailer de arquivo" +
                             std::string(incompleteFile)});
        return;
    }
    // The lot runs from its header (type 1) to its trailer.
    std::size_t cabecalhoLote = trailerLote;
    // Walks back to the nearest lot header, so only the last lot is counted. If none is found the
    // walk stops at index 0, and the count is skipped unless that line is a lot header.
    while (cabecalhoLote > 0 && recordType240(linhas[cabecalhoLote]) != '1')
        --cabecalhoLote;
    // For a file header, lot header, two details, lot trailer and file trailer: total is 6, the
    // lot count is 4-1+1 = 4, there is 1 lot and there are 6 records.
    if (recordType240(linhas[cabecalhoLote]) == '1')
        checkCount(problemas, linhas[trailerLote], ultima - 1, 18, 6, "como número de registros do lote",
                   "o lote", trailerLote - cabecalhoLote + 1);
    // Lots are counted as lot headers among the lines with content only.
    const std::size_t lotes = static_cast<std::size_t>(
        std::count_if(linhas.begin(), linhas.begin() + static_cast<std::ptrdiff_t>(total),
                      [](const std::string& registro) { return recordType240(registro) == '1'; }));
    checkCount(problemas, linhas[total - 1], ultima, 18, 6, "como número de lotes", "o arquivo", lotes);
    checkCount(problemas, linhas[total - 1], ultima, 24, 6, "como número de registros", "o arquivo", total);
}

// Each title of a CNAB 240 return is a segment T followed by its segment U.
void segmentPairsTU(std::vector<RecordProblem>& problemas, const std::vector<std::string>& linhas) {
    // Pairing is checked across every line. A lone T and a lone U are each reported at their own
    // line.
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        const int linha = static_cast<int>(i) + 1;
        const char segmento = segment240(linhas[i]);
        if (segmento == 'T' && (i + 1 == linhas.size() || segment240(linhas[i + 1]) != 'U'))
            problemas.push_back({linha, "Segmento T sem o segmento U do mesmo título na linha seguinte"});
        if (segmento == 'U' && (i == 0 || segment240(linhas[i - 1]) != 'T'))
            problemas.push_back({linha, "Segmento U sem o segmento T do seu título na linha anterior"});
    }
}

} // namespace

char recordType240(std::string_view registro) {
    // Reads position 8 only when the record has it, so short or blank lines give a blank instead
    // of an out-of-range read.
    return registro.size() >= 8 ? registro[7] : ' ';
}

std::size_t linesWithContent(const std::vector<std::string>& linhas) {
    std::size_t total = linhas.size();
    // Steps back past trailing lines that are empty or hold only blanks; a file of nothing but
    // blanks gives 0.
    while (total > 0 && stripBlanks(linhas[total - 1]).empty())
        --total;
    return total;
}

std::vector<RecordProblem> trailerProblems(const std::vector<std::string>& linhas, std::size_t total,
                                           TLayoutArquivo layout) {
    std::vector<RecordProblem> problemas;
    if (layout == laCNAB400)
        cnab400Trailers(problemas, linhas, total);
    else if (layout == laCNAB240)
        cnab240Trailers(problemas, linhas, total);
    return problemas;
}

void requireTrailers(const std::vector<std::string>& linhas, std::size_t total, TLayoutArquivo layout) {
    const std::vector<RecordProblem> problemas = trailerProblems(linhas, total, layout);
    if (!problemas.empty())
        throw FileError(problemas.front().descricao, problemas.front().linha);
}

FileCheck checkFile(const std::vector<std::string>& linhas) {
    FileCheck resultado;
    if (linhas.empty()) {
        resultado.problemas.push_back({1, "Arquivo vazio"});
        return resultado;
    }
    const std::size_t largura = linhas.front().size();
    // Any other width, such as 399, stops the check with no layout.
    if (largura != 240 && largura != 400) {
        resultado.problemas.push_back({1, "Layout desconhecido: registro de " + std::to_string(largura) +
                                              " caracteres (CNAB 240 ou 400 esperado)"});
        return resultado;
    }
    resultado.layout = largura == 240 ? laCNAB240 : laCNAB400;
    auto& problemas = resultado.problemas;
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        const int linha = static_cast<int>(i) + 1;
        // A line of the wrong length is not type-checked, so it gets one problem, not two.
        if (linhas[i].size() != largura)
            problemas.push_back({linha, "Registro de " + std::to_string(linhas[i].size()) +
                                            " caracteres; o layout pede " + std::to_string(largura)});
        else if (const std::string tipo = unknownType(linhas[i], resultado.layout); !tipo.empty())
            problemas.push_back({linha, tipo});
    }
    if (resultado.layout == laCNAB240)
        segmentPairsTU(problemas, linhas);
    // Trailers are looked for before any trailing blank lines, so blanks after the trailer do not
    // count as records.
    const auto trailers = trailerProblems(linhas, linesWithContent(linhas), resultado.layout);
    problemas.insert(problemas.end(), trailers.begin(), trailers.end());
    // The stable sort keeps problems on the same line in the order found: record checks, then
    // pairing, then trailers.
    std::stable_sort(problemas.begin(), problemas.end(),
                     [](const RecordProblem& a, const RecordProblem& b) { return a.linha < b.linha; });
    return resultado;
}

} // namespace boleto::cnab
