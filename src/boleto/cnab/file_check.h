#pragma once

// A check of a remittance or return file's shape: every record as long as the layout's records and of a
// record type the layout knows, the trailer records that end the file with the counts they carry, and the
// segments T and U of each CNAB 240 return title in pairs.

#include "boleto/engine/model.h"

#include <string>
#include <vector>

namespace boleto::cnab {

struct RecordProblem {
    int linha;
    std::string descricao;
};

struct FileCheck {
    TLayoutArquivo layout = laOutro;      // from the length of the first record
    std::vector<RecordProblem> problemas; // in line order
};

FileCheck checkFile(const std::vector<std::string>& linhas);

// The number of lines up to the last one that is not blank: blank lines at the end of a file are no records.
std::size_t linesWithContent(const std::vector<std::string>& linhas);

// The problems of the trailer records that must end the first `total` lines: a trailer of type 9 for CNAB
// 400, whose sequence number (positions 395-400, when filled) is the number of records; for CNAB 240 a lot
// trailer (type 5) and then a file trailer (type 9), whose counts (when filled) must match the file.
std::vector<RecordProblem> trailerProblems(const std::vector<std::string>& linhas, std::size_t total,
                                           TLayoutArquivo layout);

// Throws cnab::FileError with the first problem of the trailers, at its line.
void requireTrailers(const std::vector<std::string>& linhas, std::size_t total, TLayoutArquivo layout);

// The record type of a CNAB 240 record (position 8), or a blank for a record too short to have one.
char recordType240(std::string_view registro);

} // namespace boleto::cnab
