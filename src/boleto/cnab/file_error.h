#pragma once

#include "boleto/engine/errors.h"

namespace boleto::cnab {

// An error met while reading or checking a file: the user-facing message and the line (from 1) the work
// stopped at.
class ErroArquivo : public Erro {
public:
    ErroArquivo(const std::string& mensagem, int linha) : Erro(mensagem), linha_(linha) {}

    int linha() const { return linha_; }

private:
    int linha_;
};

} // namespace boleto::cnab
