#include "amostras.h"

#include "boleto/engine/errors.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace boleto::cnab::teste {
namespace {

using ::testing::SizeIs;

namespace fs = std::filesystem;

class Cobranca : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registrarBancosECodecs(); }

    void SetUp() override {
        pasta = fs::temp_directory_path() / ("varno_cnab_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(pasta);
    }
    void TearDown() override { fs::remove_all(pasta); }

    std::string caminho(const char* nome) const { return (pasta / nome).string(); }

    static std::string conteudo(const std::string& arquivo) {
        std::ifstream in(arquivo, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static void gravar(const std::string& arquivo, const std::vector<std::string>& linhas) {
        std::ofstream out(arquivo, std::ios::binary);
        for (const std::string& linha : linhas)
            out << linha << "\r\n";
    }

    template <class Funcao> static std::string mensagemDe(Funcao&& funcao) {
        try {
            funcao();
        } catch (const Erro& erro) {
            return erro.what();
        }
        return "no error";
    }

    fs::path pasta;
};

TEST_F(Cobranca, RemittanceIsSavedAsPlainAsciiLinesEndedByCrLf) {
    TBolCobranca cobranca = loteExemplo("341", 2);
    cobranca.NomeArquivo = caminho("remessa.rem");
    cobranca.TipoMovimento = tmRetorno;
    cobranca.Titulos[1].Sacado.Nome = "Ângela Müller Ñandú – São João";

    ASSERT_TRUE(cobranca.GerarRemessa());

    EXPECT_EQ(cobranca.TipoMovimento, tmRemessa);
    const std::string bytes = conteudo(cobranca.NomeArquivo);
    ASSERT_EQ(bytes.size(), 4 * 402u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(bytes.substr(i * 402 + 400, 2), "\r\n");
    for (char c : bytes)
        ASSERT_LT(static_cast<unsigned char>(c), 0x80);
    EXPECT_EQ(bytes.substr(2 * 402 + 234, 30), "ANGELA MULLER NANDU   SAO JOAO");
    EXPECT_EQ(std::distance(fs::directory_iterator(pasta), fs::directory_iterator()), 1) << "no stray file";
}

TEST_F(Cobranca, NothingIsWrittenWhenAWriterRaises) {
    const std::string arquivo = caminho("remessa.rem");
    gravar(arquivo, {"remessa anterior"});
    TBolCobranca cobranca = loteExemplo("341", 3);
    cobranca.NomeArquivo = arquivo;
    cobranca.Titulos[2].TipoOcorrencia = toRemessaConcederDesconto;

    EXPECT_THROW(cobranca.GerarRemessa(), Erro);
    EXPECT_EQ(conteudo(arquivo), "remessa anterior\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(pasta), fs::directory_iterator()), 1) << "no stray file";
}

TEST_F(Cobranca, RemittanceRefusals) {
    TBolCobranca vazio;
    EXPECT_EQ(mensagemDe([&] { vazio.GerarRemessa(); }),
              "Não há títulos para gerar arquivo remessa. A coleção de títulos está vazia");

    TBolCobranca semBanco = loteExemplo("999", 1);
    EXPECT_EQ(mensagemDe([&] { semBanco.GerarRemessa(); }),
              "Processamento de arquivos remessa / retorno para o banco 999 não está disponível");

    TBolCobranca semFormato = loteExemplo("237", 1);
    semFormato.NomeArquivo = caminho("bradesco.rem");
    EXPECT_FALSE(semFormato.GerarRemessa());
    EXPECT_FALSE(fs::exists(semFormato.NomeArquivo));

    TBolCobranca semPasta = loteExemplo("341", 1);
    semPasta.NomeArquivo = caminho("nao-existe/remessa.rem");
    EXPECT_EQ(mensagemDe([&] { semPasta.GerarRemessa(); }),
              "Não foi possível gravar o arquivo " + semPasta.NomeArquivo);
}

TEST_F(Cobranca, ReturnIsReadThroughTheBankInTheFile) {
    TBolCobranca cobranca;
    cobranca.NomeArquivo = caminho("retorno.ret");
    cobranca.TipoMovimento = tmRemessa;
    std::string detalhe = registro(400, {{1, "1"},
                                         {38, "SN9"},
                                         {153, std::string(13 * 3, '0')},
                                         {215, std::string(13 * 6, '0')},
                                         {296, "000000"}});
    detalhe.replace(174, 2, "  ");
    gravar(cobranca.NomeArquivo,
           {registro(400, {{1, "02RETORNO01COBRANCA"}, {77, "653"}, {95, "010125"}, {109, "00001"}}), detalhe,
            registro(400, {{1, "9"}})});

    ASSERT_TRUE(cobranca.LerRetorno());
    EXPECT_EQ(cobranca.LayoutArquivo, laCNAB400);
    EXPECT_EQ(cobranca.TipoMovimento, tmRetorno);
    ASSERT_THAT(cobranca.Titulos, SizeIs(1));
    EXPECT_EQ(cobranca.Titulos[0].SeuNumero, "SN9");
    EXPECT_EQ(cobranca.Titulos[0].Cedente.ContaBancaria.Banco.Codigo(), "653");
}

TEST_F(Cobranca, ReturnRefusals) {
    TBolCobranca cobranca = loteExemplo("341", 2);
    cobranca.NomeArquivo = caminho("retorno.ret");
    const auto ler = [&](const std::vector<std::string>& linhas) {
        gravar(cobranca.NomeArquivo, linhas);
        return mensagemDe([&] { cobranca.LerRetorno(); });
    };
    const std::string nome = cobranca.NomeArquivo;

    EXPECT_EQ(ler({registro(240, {{1, "104"}, {143, "1"}}), "", ""}),
              nome + " não é um arquivo de retorno de cobrança com layout CNAB240");
    EXPECT_EQ(cobranca.LayoutArquivo, laCNAB240);
    EXPECT_EQ(ler({registro(400, {{1, "01REMESSA01COBRANCA"}}), "", ""}),
              nome + " não é um arquivo de retorno de cobrança com layout CNAB400");
    EXPECT_EQ(ler({std::string(399, '0'), "", ""}),
              nome + " não é um arquivo de retorno de cobrança com layout CNAB240 ou CNAB400");
    EXPECT_EQ(cobranca.LayoutArquivo, laOutro);
    EXPECT_EQ(ler({registro(400, {{1, "02RETORNO01COBRANCA"}, {77, "999"}}), "", ""}),
              "Processamento de arquivos remessa / retorno para o banco 999 não está disponível");

    cobranca.NomeArquivo = caminho("inexistente.ret");
    EXPECT_EQ(mensagemDe([&] { cobranca.LerRetorno(); }),
              "O arquivo " + cobranca.NomeArquivo + " não foi localizado");
}

TEST_F(Cobranca, AReturnOfTwoLinesReadsNothing) {
    TBolCobranca cobranca = loteExemplo("341", 2);
    cobranca.NomeArquivo = caminho("curto.ret");
    gravar(cobranca.NomeArquivo,
           {registro(400, {{1, "02RETORNO01COBRANCA"}, {77, "341"}}), registro(400, {{1, "9"}})});

    EXPECT_FALSE(cobranca.LerRetorno());
    EXPECT_TRUE(cobranca.Titulos.empty());
}

TEST_F(Cobranca, AReturnOfABankWithoutFileFormatsReadsNothing) {
    TBolCobranca cobranca;
    cobranca.NomeArquivo = caminho("bradesco.ret");
    gravar(cobranca.NomeArquivo, {registro(400, {{1, "02RETORNO01COBRANCA"}, {77, "237"}}),
                                  registro(400, {{1, "1"}}), registro(400, {{1, "9"}})});

    EXPECT_FALSE(cobranca.LerRetorno());
    EXPECT_TRUE(cobranca.Titulos.empty());
}

} // namespace
} // namespace boleto::cnab::teste
