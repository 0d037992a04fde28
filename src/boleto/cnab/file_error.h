#pragma once

#include "boleto/engine/errors.h"

namespace boleto::cnab {

// An error met while reading or checking a file: the user-facing message and the line (from 1) the work
// stopped at.
class FileError : public Error {
public:
    FileError(const std::string& mensagem, int linha) : Error(mensagem), m_line(linha) {}

    int linha() const { return m_line; }

private:
    int m_line;
};

} // namespace boleto::cnab
