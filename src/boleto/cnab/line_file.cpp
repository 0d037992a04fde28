#include "boleto/cnab/line_file.h"

#include "boleto/cnab/file_error.h"
#include "boleto/engine/errors.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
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
    explicit SeparadorLinhas(const ReadLimits& limites = {}) : limites_(limites) {}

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
                exigirTamanho(incompleta_.size());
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
        const std::size_t tamanho = incompleta_.size() + fimDaLinha.size();
        exigirTamanho(tamanho);
        if (tamanho < kMenorRegistro && ++linhasCurtas_ > limites_.shortLines)
            throw ErroArquivo(
                "Mais de " + std::to_string(limites_.shortLines) + " linhas com menos de " +
                    std::to_string(kMenorRegistro) +
                    " caracteres: registros CNAB têm 240 ou 400, e este não é um arquivo de banco",
                static_cast<int>(linhas_.size()) + 1);
        if (incompleta_.empty()) {
            linhas_.emplace_back(fimDaLinha);
            return;
        }
        incompleta_.append(fimDaLinha);
        linhas_.push_back(std::move(incompleta_));
        incompleta_.clear();
    }

    static constexpr std::size_t kMenorRegistro = 240;

    // Refuses the current line once it holds more characters than a line may.
    void exigirTamanho(std::size_t tamanho) const {
        if (tamanho > limites_.charactersPerLine)
            throw ErroArquivo(
                "A linha " + std::to_string(linhas_.size() + 1) + " passa de " +
                    std::to_string(limites_.charactersPerLine) +
                    " caracteres: registros CNAB têm 240 ou 400, e este não é um arquivo de banco",
                static_cast<int>(linhas_.size()) + 1);
    }

    ReadLimits limites_;
    std::size_t linhasCurtas_ = 0;
    std::vector<std::string> linhas_;
    std::string incompleta_;  // characters of the current line from earlier pieces
    bool depoisDeCr_ = false; // the last piece ended in CR: an LF opening the next one belongs to it
};

} // namespace

std::vector<std::string> splitLines(std::string_view conteudo) {
    SeparadorLinhas separador;
    separador.acrescentar(conteudo);
    return std::move(separador).concluir();
}

ReadLimits ReadLimits::forBankFiles() {
    ReadLimits limites;
    limites.charactersPerLine = 1024;
    limites.shortLines = 1000;
    std::uintmax_t megabytes = kDefaultMegabytes;
    const auto setting = [](std::string_view name) -> std::string_view {
        const char* value = std::getenv(std::string(name).c_str());
        return value ? value : "";
    };
    const std::string_view byName = setting(kSizeSetting);
    const std::string_view byAlias = setting(kSizeSettingAlias);
    if (!byName.empty() && !byAlias.empty())
        throw Erro(std::string(kSizeSetting) + " e " + std::string(kSizeSettingAlias) +
                   " são o mesmo ajuste: defina só um deles");
    if (!byAlias.empty())
        limites.sizeSetting = kSizeSettingAlias;
    if (const std::string_view texto = byName.empty() ? byAlias : byName; !texto.empty()) {
        const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), megabytes);
        if (erro != std::errc() || fim != texto.data() + texto.size() || megabytes == 0 ||
            megabytes > (std::numeric_limits<std::uintmax_t>::max() >> 20))
            throw Erro(
                limites.sizeSetting + "=\"" + std::string(texto) +
                "\" não é um tamanho válido: informe o limite dos arquivos de banco em megabytes, como 256");
    }
    limites.bytes = megabytes << 20;
    return limites;
}

std::vector<std::string> readLines(const std::string& caminho, const ReadLimits& limites) {
    std::ifstream arquivo(caminho, std::ios::binary);
    if (!arquivo)
        throw Erro(formatarMensagem("Não foi possível abrir o arquivo %s", {caminho}));
    const auto recusarTamanho = [&] {
        throw Erro(
            formatarMensagem("O arquivo %s passa de %s MB, muito mais do que um banco envia; se for mesmo "
                             "um arquivo de banco, aumente o limite em %s",
                             {caminho, std::to_string(limites.bytes >> 20), limites.sizeSetting}));
    };
    std::error_code semTamanho;
    if (const auto tamanho = std::filesystem::file_size(caminho, semTamanho);
        !semTamanho && tamanho > limites.bytes)
        recusarTamanho();
    SeparadorLinhas separador(limites);
    std::array<char, 1 << 16> bloco;
    std::uintmax_t lidos = 0;
    while (arquivo.read(bloco.data(), bloco.size()) || arquivo.gcount() > 0) {
        const auto quantidade = static_cast<std::size_t>(arquivo.gcount());
        lidos += quantidade;
        if (lidos > limites.bytes) // a file that grows while read, or a device
            recusarTamanho();
        separador.acrescentar(std::string_view(bloco.data(), quantidade));
    }
    if (arquivo.bad())
        throw Erro(formatarMensagem("Não foi possível ler o arquivo %s", {caminho}));
    return std::move(separador).concluir();
}

void writeLines(const std::string& caminho, const std::vector<std::string>& linhas) {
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
