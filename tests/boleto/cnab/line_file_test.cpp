#include "boleto/cnab/line_file.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace boleto::cnab::test {
namespace {

using ::testing::ElementsAreArray;
using ::testing::SizeIs;

struct Split {
    std::string_view conteudo;
    std::vector<std::string> linhas;
};

TEST(SplitLines, BreaksAtCrLfLfOrCr) {
    const Split casos[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"\n", {""}},
        {"a\r\rb", {"a", "", "b"}},
        {"a\n\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
    };
    for (const Split& caso : casos)
        EXPECT_THAT(splitLines(caso.conteudo), ElementsAreArray(caso.linhas))
            << ::testing::PrintToString(caso.conteudo);
}

// The lengths of the lines, which say all about lines made of one repeated character.
std::vector<std::size_t> lengths(const std::vector<std::string>& linhas) {
    std::vector<std::size_t> resultado;
    for (const std::string& linha : linhas)
        resultado.push_back(linha.size());
    return resultado;
}

// A file is read in blocks; where a block ends must not change the lines. Line breaks are placed across
// every power-of-two offset a read could end at: a CR LF split between two reads, a CR ending one read
// before a character, and a CR ending one read before another CR.
TEST(ReadLines, TheLinesDoNotDependOnWhereTheReadsOfTheFileEnd) {
    std::string conteudo(6 << 16, 'x');
    std::size_t quebras = 0;
    for (std::size_t fimDeLeitura = 1 << 9; 5 * fimDeLeitura < conteudo.size(); fimDeLeitura <<= 1) {
        conteudo.replace(fimDeLeitura - 1, 2, "\r\n");
        conteudo[3 * fimDeLeitura - 1] = '\r';
        conteudo.replace(5 * fimDeLeitura - 1, 2, "\r\r");
        quebras += 4;
    }
    const std::string caminho =
        (std::filesystem::temp_directory_path() / ("varno_linhas_" + std::to_string(::getpid()))).string();
    std::ofstream(caminho, std::ios::binary) << conteudo;

    const std::vector<std::size_t> lidas = lengths(readLines(caminho, ReadLimits{}));
    std::filesystem::remove(caminho);

    EXPECT_THAT(lidas, SizeIs(quebras + 1));
    EXPECT_EQ(lidas, lengths(splitLines(conteudo)));
}

} // namespace
} // namespace boleto::cnab::test
