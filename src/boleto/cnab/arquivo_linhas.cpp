#include "boleto/cnab/arquivo_linhas.h"

#include "boleto/engine/errors.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <unistd.h>

namespace boleto::cnab {

std::vector<std::string> separarLinhas(std::string_view conteudo) {
    std::vector<std::string> linhas;
    std::size_t inicio = 0;
    while (inicio < conteudo.size()) {
        const std::size_t fim = conteudo.find_first_of("\r\n", inicio);
        if (fim == std::string_view::npos) {
            linhas.emplace_back(conteudo.substr(inicio));
            break;
        }
        linhas.emplace_back(conteudo.substr(inicio, fim - inicio));
        inicio = fim + 1;
        if (conteudo[fim] == '\r' && inicio < conteudo.size() && conteudo[inicio] == '\n')
            ++inicio;
    }
    return linhas;
}

std::vector<std::string> lerLinhas(const std::string& caminho) {
    std::ifstream arquivo(caminho, std::ios::binary);
    if (!arquivo)
        throw Erro(formatarMensagem("Não foi possível abrir o arquivo %s", {caminho}));
    const std::string conteudo{std::istreambuf_iterator<char>(arquivo), std::istreambuf_iterator<char>()};
    if (arquivo.bad())
        throw Erro(formatarMensagem("Não foi possível ler o arquivo %s", {caminho}));
    return separarLinhas(conteudo);
}

void gravarLinhas(const std::string& caminho, const std::vector<std::string>& linhas) {
    const std::filesystem::path destino(caminho);
    std::filesystem::path temporario = destino;
    temporario += "." + std::to_string(::getpid()) + ".tmp";
    {
        std::ofstream arquivo(temporario, std::ios::binary | std::ios::trunc);
        for (const std::string& linha : linhas) {
            arquivo.write(linha.data(), static_cast<std::streamsize>(linha.size()));
            arquivo.write("\r\n", 2);
        }
        arquivo.close();
        if (!arquivo) {
            std::error_code ignorado;
            std::filesystem::remove(temporario, ignorado);
            throw Erro(formatarMensagem("Não foi possível gravar o arquivo %s", {caminho}));
        }
    }
    std::error_code erro;
    std::filesystem::rename(temporario, destino, erro);
    if (erro) {
        std::filesystem::remove(temporario, erro);
        throw Erro(formatarMensagem("Não foi possível gravar o arquivo %s", {caminho}));
    }
}

} // namespace boleto::cnab
