#pragma once

// A check of a remittance or return file's shape: every record as long as the layout's records, and of a
// record type the layout knows.

#include "boleto/engine/model.h"

#include <string>
#include <vector>

namespace boleto::cnab {

struct ProblemaRegistro {
    int linha;
    std::string descricao;
};

struct VerificacaoArquivo {
    TLayoutArquivo layout = laOutro; // from the length of the first record
    std::vector<ProblemaRegistro> problemas;
};

VerificacaoArquivo verificarArquivo(const std::vector<std::string>& linhas);

} // namespace boleto::cnab
