#pragma once

// Remittance and return files as lists of lines, one record per line.

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace boleto::cnab {

// Bounds that keep a damaged or foreign file from taking the machine's memory. CNAB records are 240 or 400
// characters long, so a much longer line, or a great many short ones, mean the file is no bank file.
struct ReadLimits {
    static constexpr std::uintmax_t kDefaultMegabytes = 128;

    std::uintmax_t bytes = std::numeric_limits<std::uintmax_t>::max();
    std::size_t charactersPerLine = std::numeric_limits<std::size_t>::max();
    std::size_t shortLines = std::numeric_limits<std::size_t>::max(); // lines under 240 characters
    // The setting a refusal of the file's size points to, to raise the limit.
    std::string sizeSetting = std::string(kSizeSetting);

    // The environment variable that raises the size limit of bank files, and the Portuguese spelling it
    // first had, still understood.
    static constexpr std::string_view kSizeSetting = "VARNO_CNAB_LIMIT_MB";
    static constexpr std::string_view kSizeSettingAlias = "VARNO_CNAB_LIMITE_MB";

    // The limits of bank files: lines up to 1024 characters, at most 1000 lines shorter than a record, and
    // files up to 128 MB, or the megabytes of the setting VARNO_CNAB_LIMIT_MB (or VARNO_CNAB_LIMITE_MB).
    // Throws boleto::Error when the setting is not a whole number of megabytes, or when both spellings are
    // set.
    static ReadLimits forBankFiles();
};

// Splits a file's contents at CR LF, LF or CR; a final line break does not start another line.
std::vector<std::string> splitLines(std::string_view conteudo);

// The lines of a file. Throws boleto::Error when the file cannot be read or is larger than the limits
// allow (cnab::FileError, with the line, for a line too long or too many short lines), before it is held
// in memory.
std::vector<std::string> readLines(const std::string& caminho,
                                   const ReadLimits& limites = ReadLimits::forBankFiles());

// Writes the lines, each ended by CR LF. The file is first written under a temporary name beside its
// final one and then renamed over it, so that a failure leaves any earlier file as it was. Throws
// boleto::Error on failure.
void writeLines(const std::string& caminho, const std::vector<std::string>& linhas);

} // namespace boleto::cnab
