#include "boleto/cnab/batch_checks.h"

#include "boleto/engine/errors.h"
#include "boleto/engine/formatting.h"

namespace boleto::cnab {

void exigirTitulos(const TBolCobranca& cobranca) {
    if (cobranca.Titulos.empty())
        throw Erro("Não há títulos para gerar arquivo remessa. A coleção de títulos está vazia");
}

bool pertenceAoBanco(const TBolTitulo& titulo, std::string_view codigoBanco) {
    return numero(titulo.Cedente.ContaBancaria.Banco.Codigo(), 3) == codigoBanco;
}

void exigirLinhas(const std::vector<std::string>& linhas) {
    if (linhas.empty())
        throw Erro("O retorno está vazio. Não há dados para processar");
}

} // namespace boleto::cnab
