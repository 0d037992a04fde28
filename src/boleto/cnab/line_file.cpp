/*
 * Turns bank files into vectors of lines and back. Reading goes through readLines, which checks
 * the file's reported size against ReadLimits and then feeds 64 KB blocks to a LineSplitter. The
 * splitter collects finished lines and refuses an over-long line, or too many short ones, as soon
 * as it meets them. ReadLimits::forBankFiles sets those bounds from defaults and an environment
 * setting, while splitLines runs the same splitter with no bounds over text already in memory.
 * writeLines writes every line with CR LF into a temporary file and renames it over the target.
 */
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
class LineSplitter {
public:
    // The default limits are all maximum values, so splitLines never refuses a line.
    explicit LineSplitter(const ReadLimits& limites = {}) : m_limits(limites) {}

    void append(std::string_view pedaco) {
        std::size_t inicio = 0;
        // A CR that closed the previous piece already ended its line, so an LF opening this piece
        // is the second half of that CR LF and must not end an empty line. Example: pieces "AB\r"
        // and "\nCD" give the line "AB" and a partial "CD", not "AB", "" and "CD".
        if (m_afterCr && !pedaco.empty()) {
            m_afterCr = false;
            if (pedaco.front() == '\n')
                inicio = 1;
        }
        for (;;) {
            const auto quebra = std::find_if(pedaco.begin() + inicio, pedaco.end(),
                                             [](char c) { return c == '\r' || c == '\n'; });
            const auto fim = static_cast<std::size_t>(quebra - pedaco.begin());
            // With no break left, the rest waits in m_partialLine for the next piece or for
            // finish. Its length is checked now, so a stream of pieces without breaks cannot grow
            // it past the limit.
            if (quebra == pedaco.end()) {
                m_partialLine.append(pedaco.substr(inicio));
                requireLength(m_partialLine.size());
                return;
            }
            endLine(pedaco.substr(inicio, fim - inicio));
            inicio = fim + 1;
            // After a CR, an LF that follows in the same piece is skipped. If the CR was the
            // piece's last byte, the decision waits for the next piece through m_afterCr.
            if (*quebra == '\r') {
                if (inicio == pedaco.size())
                    m_afterCr = true;
                else if (pedaco[inicio] == '\n')
                    ++inicio;
            }
        }
    }

    // The lines; text after the last line break is one more line, and a final line break starts none.
    std::vector<std::string> finish() && {
        if (!m_partialLine.empty())
            m_lines.push_back(std::move(m_partialLine));
        return std::move(m_lines);
    }

private:
    // Ends the current line with the characters before a line break.
    void endLine(std::string_view fimDaLinha) {
        const std::size_t tamanho = m_partialLine.size() + fimDaLinha.size();
        requireLength(tamanho);
        // Every line under 240 characters counts, empty ones included, and the counter never
        // resets. With shortLines at 1000, the 1001st short line anywhere in the file throws,
        // naming the line it would have been.
        if (tamanho < kShortestRecord && ++m_shortLines > m_limits.shortLines)
            throw FileError(
                "Mais de " + std::to_string(m_limits.shortLines) + " linhas com menos de " +
                    std::to_string(kShortestRecord) +
                    " caracteres: registros CNAB têm 240 ou 400, e este não é um arquivo de banco",
                static_cast<int>(m_lines.size()) + 1);
        // In the common case the whole line lay in one piece, so it is copied straight from the
        // view.
        if (m_partialLine.empty()) {
            m_lines.emplace_back(fimDaLinha);
            return;
        }
        m_partialLine.append(fimDaLinha);
        m_lines.push_back(std::move(m_partialLine));
        // The moved-from string is cleared so that the next line starts empty whatever state the
        // move left it in.
        m_partialLine.clear();
    }

    static constexpr std::size_t kShortestRecord = 240;

    // Refuses the current line once it holds more characters than a line may.
    void requireLength(std::size_t tamanho) const {
        if (tamanho > m_limits.charactersPerLine)
            throw FileError(
                "A linha " + std::to_string(m_lines.size() + 1) + " passa de " +
                    std::to_string(m_limits.charactersPerLine) +
                    " caracteres: registros CNAB têm 240 ou 400, e este não é um arquivo de banco",
                static_cast<int>(m_lines.size()) + 1);
    }

    ReadLimits m_limits;
    std::size_t m_shortLines = 0;
    std::vector<std::string> m_lines;
    std::string m_partialLine; // characters of the current line from earlier pieces
    bool m_afterCr = false;    // the last piece ended in CR: an LF opening the next one belongs to it
};

} // namespace

std::vector<std::string> splitLines(std::string_view conteudo) {
    LineSplitter separador;
    separador.append(conteudo);
    return std::move(separador).finish();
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
    // Both the name and its alias are read. Setting both is refused, even to the same value, so
    // the limit never depends on which one wins.
    const std::string_view byName = setting(kSizeSetting);
    const std::string_view byAlias = setting(kSizeSettingAlias);
    if (!byName.empty() && !byAlias.empty())
        throw Error(std::string(kSizeSetting) + " e " + std::string(kSizeSettingAlias) +
                    " são o mesmo ajuste: defina só um deles");
    // When the alias is the one in use, refusal messages name the alias, so the user raises the
    // setting actually in effect.
    if (!byAlias.empty())
        limites.sizeSetting = kSizeSettingAlias;
    if (const std::string_view texto = byName.empty() ? byAlias : byName; !texto.empty()) {
        const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), megabytes);
        // The whole text must be digits (no sign, blanks or suffix), nonzero, and small enough
        // that shifting it by 20 bits cannot overflow. Example: "256" gives 256 << 20 = 268435456
        // bytes.
        if (erro != std::errc() || fim != texto.data() + texto.size() || megabytes == 0 ||
            megabytes > (std::numeric_limits<std::uintmax_t>::max() >> 20))
            throw Error(
                limites.sizeSetting + "=\"" + std::string(texto) +
                "\" não é um tamanho válido: informe o limite dos arquivos de banco em megabytes, como 256");
    }
    limites.bytes = megabytes << 20;
    return limites;
}

std::vector<std::string> readLines(const std::string& caminho, const ReadLimits& limites) {
    std::ifstream arquivo(caminho, std::ios::binary);
    if (!arquivo)
        throw Error(formatMessage("Não foi possível abrir o arquivo %s", {caminho}));
    const auto recusarTamanho = [&] {
        throw Error(
            formatMessage("O arquivo %s passa de %s MB, muito mais do que um banco envia; se for mesmo "
                          "um arquivo de banco, aumente o limite em %s",
                          {caminho, std::to_string(limites.bytes >> 20), limites.sizeSetting}));
    };
    // The size check up front refuses a large file before any of it is read. When the size cannot
    // be had, the error is ignored and the byte count in the loop still enforces the limit.
    std::error_code semTamanho;
    if (const auto tamanho = std::filesystem::file_size(caminho, semTamanho);
        !semTamanho && tamanho > limites.bytes)
        recusarTamanho();
    LineSplitter separador(limites);
    std::array<char, 1 << 16> bloco;
    std::uintmax_t lidos = 0;
    // read fails on the last, partial block, but gcount still holds its bytes. The loop therefore
    // processes them and stops on the next call, which reads nothing.
    while (arquivo.read(bloco.data(), bloco.size()) || arquivo.gcount() > 0) {
        const auto quantidade = static_cast<std::size_t>(arquivo.gcount());
        lidos += quantidade;
        if (lidos > limites.bytes) // a file that grows while read, or a device
            recusarTamanho();
        separador.append(std::string_view(bloco.data(), quantidade));
    }
    // End of file sets failbit, which is expected here; only badbit means a read error.
    if (arquivo.bad())
        throw Error(formatMessage("Não foi possível ler o arquivo %s", {caminho}));
    return std::move(separador).finish();
}

void writeLines(const std::string& caminho, const std::vector<std::string>& linhas) {
    const std::filesystem::path destino(caminho);
    std::filesystem::path temporario = destino;
    // The process id in the name keeps two processes writing the same target from sharing one
    // temporary file, which lies in the target's own directory.
    temporario += "." + std::to_string(::getpid()) + ".tmp";
    {
        std::ofstream arquivo(temporario, std::ios::binary | std::ios::trunc);
        for (const std::string& linha : linhas) {
            arquivo.write(linha.data(), static_cast<std::streamsize>(linha.size()));
            // Every line, the last included, ends in CR LF, so reading the file back with
            // readLines gives the same lines.
            arquivo.write("\r\n", 2);
        }
        // Closing before the stream is tested makes a failure to flush buffered data show up in
        // the stream state.
        arquivo.close();
        if (!arquivo) {
            std::error_code ignorado;
            std::filesystem::remove(temporario, ignorado);
            throw Error(formatMessage("Não foi possível gravar o arquivo %s", {caminho}));
        }
    }
    std::error_code erro;
    // rename replaces an existing target in one step, so the target holds either the earlier file
    // or the complete new one.
    std::filesystem::rename(temporario, destino, erro);
    if (erro) {
        std::filesystem::remove(temporario, erro);
        throw Error(formatMessage("Não foi possível gravar o arquivo %s", {caminho}));
    }
}

} // namespace boleto::cnab
