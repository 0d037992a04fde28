#include "boleto/cnab/arquivo_linhas.h"

#include "boleto/engine/errors.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace boleto::cnab {

namespace {

// Splits text that arrives in pieces at CR LF, LF or CR, so that a file is split as it is read, block by
// block, without first being held whole in memory.
class SeparadorLinhas {
public:
    void acrescentar(std::string_view pedaco) {
        std::size_t inicio = 0;
        if (depoisDeCr_ && !pedaco.empty()) {
            depoisDeCr_ = false;
            if (pedaco.front() == '\n')
                inicio = 1;
        }
        for (;;) {
            const auto quebra = std::find_if(pedaco.begin() + inicio, pedaco.end(),
                                             [](char c) { return c == '\r' || c == '\n'; });
            const auto fim = static_cast<std::size_t>(quebra - pedaco.begin());
            if (quebra == pedaco.end()) {
                incompleta_.append(pedaco.substr(inicio));
                return;
            }
            terminarLinha(pedaco.substr(inicio, fim - inicio));
            inicio = fim + 1;
            if (*quebra == '\r') {
                if (inicio == pedaco.size())
                    depoisDeCr_ = true;
                else if (pedaco[inicio] == '\n')
                    ++inicio;
            }
        }
    }

    // The lines; text after the last line break is one more line, and a final line break starts none.
    std::vector<std::string> concluir() && {
        if (!incompleta_.empty())
            linhas_.push_back(std::move(incompleta_));
        return std::move(linhas_);
    }

private:
    // Ends the current line with the characters before a line break.
    void terminarLinha(std::string_view fimDaLinha) {
        if (incompleta_.empty()) {
            linhas_.emplace_back(fimDaLinha);
            return;
        }
        incompleta_.append(fimDaLinha);
        linhas_.push_back(std::move(incompleta_));
        incompleta_.clear();
    }

    std::vector<std::string> linhas_;
    std::string incompleta_;  // characters of the current line from earlier pieces
    bool depoisDeCr_ = false; // the last piece ended in CR: an LF opening the next one belongs to it
};

} // namespace

std::vector<std::string> separarLinhas(std::string_view conteudo) {
    SeparadorLinhas separador;
    separador.acrescentar(conteudo);
    return std::move(separador).concluir();
}

std::vector<std::string> lerLinhas(const std::string& caminho) {
    std::ifstream arquivo(caminho, std::ios::binary);
    if (!arquivo)
        throw Erro(formatarMensagem("Não foi possível abrir o arquivo %s", {caminho}));
    SeparadorLinhas separador;
    std::array<char, 1 << 16> bloco;
    while (arquivo.read(bloco.data(), bloco.size()) || arquivo.gcount() > 0)
        separador.acrescentar(std::string_view(bloco.data(), static_cast<std::size_t>(arquivo.gcount())));
    if (arquivo.bad())
        throw Erro(formatarMensagem("Não foi possível ler o arquivo %s", {caminho}));
    return std::move(separador).concluir();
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
