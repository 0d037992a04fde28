/*
 * Tests how a TBolCobranca batch writes a remittance file and reads a return file through the
 * registered bank codecs, judged by the bytes on disk, the fields it sets and the text of the
 * Error it raises. The fixture registers banks and codecs once per suite, then gives each test its
 * own temporary folder, which TearDown deletes with everything in it. The helpers read a file back
 * as raw bytes, write lines each ended by CR LF, and turn a thrown Error into its message so
 * refusals can be compared as text.
 */
#include "samples.h"

#include "boleto/engine/errors.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace boleto::cnab::test {
namespace {

using ::testing::SizeIs;

namespace fs = std::filesystem;

class Cobranca : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerBanksAndCodecs(); }

    void SetUp() override {
        // The process id and the test name keep the folders of concurrent runs and of different
        // tests apart, so the "no stray file" counts below see only this test's output.
        pasta = fs::temp_directory_path() / ("varno_cnab_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(pasta);
    }
    // TearDown also runs after a failed assertion, so a test that stops early still leaves no
    // folder behind.
    void TearDown() override { fs::remove_all(pasta); }

    std::string filePath(const char* nome) const { return (pasta / nome).string(); }

    static std::string conteudo(const std::string& arquivo) {
        // Binary mode hands back CR LF exactly as written; a file that cannot be opened gives an
        // empty string rather than an error.
        std::ifstream in(arquivo, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static void writeFile(const std::string& arquivo, const std::vector<std::string>& linhas) {
        // Binary mode keeps "\r\n" as two bytes on every platform; every line, the last included,
        // gets its CR LF.
        std::ofstream out(arquivo, std::ios::binary);
        for (const std::string& linha : linhas)
            out << linha << "\r\n";
    }

    // Only Error is caught, so any other exception still fails the test; "no error" never equals
    // an expected message, so a call that should have refused shows up as a mismatch.
    template <class Funcao> static std::string messageOf(Funcao&& funcao) {
        try {
            funcao();
        } catch (const Error& erro) {
            return erro.what();
        }
        return "no error";
    }

    fs::path pasta;
};

TEST_F(Cobranca, RemittanceIsSavedAsPlainAsciiLinesEndedByCrLf) {
    // Setting TipoMovimento to tmRetorno beforehand shows that GerarRemessa sets it back to
    // tmRemessa itself.
    TBolCobranca cobranca = sampleBatch("341", 2);
    cobranca.NomeArquivo = filePath("remessa.rem");
    cobranca.TipoMovimento = tmRetorno;
    cobranca.Titulos[1].Sacado.Nome = "Ângela Müller Ñandú – São João";

    ASSERT_TRUE(cobranca.GerarRemessa());

    EXPECT_EQ(cobranca.TipoMovimento, tmRemessa);
    const std::string bytes = conteudo(cobranca.NomeArquivo);
    // Two titles give a header, two details and a trailer, which is 4 records; each is 400
    // characters plus CR LF, so 4 × 402 = 1608 bytes.
    ASSERT_EQ(bytes.size(), 4 * 402u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(bytes.substr(i * 402 + 400, 2), "\r\n");
    for (char c : bytes)
        ASSERT_LT(static_cast<unsigned char>(c), 0x80);
    // Record 2 is the second detail (header 0, first detail 1); 0-based offset 234 is field
    // position 235, the 30-character payer name. The dash becomes a space, which with the spaces
    // around it gives three blanks.
    EXPECT_EQ(bytes.substr(2 * 402 + 234, 30), "ANGELA MULLER NANDU   SAO JOAO");
    // Exactly one entry in the folder means no temporary or partial file is left beside the
    // remittance.
    EXPECT_EQ(std::distance(fs::directory_iterator(pasta), fs::directory_iterator()), 1) << "no stray file";
}

TEST_F(Cobranca, NothingIsWrittenWhenAWriterRaises) {
    const std::string arquivo = filePath("remessa.rem");
    writeFile(arquivo, {"remessa anterior"});
    TBolCobranca cobranca = sampleBatch("341", 3);
    cobranca.NomeArquivo = arquivo;
    // The third title carries an occurrence that the 341 writer refuses, so the refusal comes only
    // after earlier titles were already handled, and the existing file must still keep its old
    // contents.
    cobranca.Titulos[2].TipoOcorrencia = toRemessaConcederDesconto;

    EXPECT_THROW(cobranca.GerarRemessa(), Error);
    EXPECT_EQ(conteudo(arquivo), "remessa anterior\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(pasta), fs::directory_iterator()), 1) << "no stray file";
}

TEST_F(Cobranca, RemittanceRefusals) {
    // An empty batch is refused before any bank is looked up, which is why its message names no
    // bank.
    TBolCobranca vazio;
    EXPECT_EQ(messageOf([&] { vazio.GerarRemessa(); }),
              "Não há títulos para gerar arquivo remessa. A coleção de títulos está vazia");

    TBolCobranca semBanco = sampleBatch("999", 1);
    EXPECT_EQ(messageOf([&] { semBanco.GerarRemessa(); }),
              "Processamento de arquivos remessa / retorno para o banco 999 não está disponível");

    // Bank 237 is registered but writes nothing: GerarRemessa returns false without throwing and
    // creates no file.
    TBolCobranca semFormato = sampleBatch("237", 1);
    semFormato.NomeArquivo = filePath("bradesco.rem");
    EXPECT_FALSE(semFormato.GerarRemessa());
    EXPECT_FALSE(fs::exists(semFormato.NomeArquivo));

    TBolCobranca semPasta = sampleBatch("341", 1);
    // Writing into a folder that does not exist is a failure to write, reported with the full
    // path.
    semPasta.NomeArquivo = filePath("nao-existe/remessa.rem");
    EXPECT_EQ(messageOf([&] { semPasta.GerarRemessa(); }),
              "Não foi possível gravar o arquivo " + semPasta.NomeArquivo);
}

TEST_F(Cobranca, ReturnIsReadThroughTheBankInTheFile) {
    TBolCobranca cobranca;
    cobranca.NomeArquivo = filePath("retorno.ret");
    cobranca.TipoMovimento = tmRemessa;
    // The batch is empty and set to tmRemessa, so the bank code "653" and both the layout and the
    // movement kind must come from the file. The detail is blank except for the type "1", the seu
    // número "SN9" and runs of zeros.
    std::string detalhe = recordWith(400, {{1, "1"},
                                           {38, "SN9"},
                                           {153, std::string(13 * 3, '0')},
                                           {215, std::string(13 * 6, '0')},
                                           {296, "000000"}});
    // 0-based 174–175 (positions 175–176) lie inside the 39-zero run that starts at position 153
    // and are set back to blanks, so the reader must accept blanks there.
    detalhe.replace(174, 2, "  ");
    writeFile(cobranca.NomeArquivo,
              {recordWith(400, {{1, "02RETORNO01COBRANCA"}, {77, "653"}, {95, "010125"}, {109, "00001"}}),
               detalhe, recordWith(400, {{1, "9"}})});

    ASSERT_TRUE(cobranca.LerRetorno());
    EXPECT_EQ(cobranca.LayoutArquivo, laCNAB400);
    EXPECT_EQ(cobranca.TipoMovimento, tmRetorno);
    ASSERT_THAT(cobranca.Titulos, SizeIs(1));
    EXPECT_EQ(cobranca.Titulos[0].SeuNumero, "SN9");
    EXPECT_EQ(cobranca.Titulos[0].Cedente.ContaBancaria.Banco.Codigo(), "653");
}

TEST_F(Cobranca, ReturnRefusals) {
    TBolCobranca cobranca = sampleBatch("341", 2);
    cobranca.NomeArquivo = filePath("retorno.ret");
    const auto ler = [&](const std::vector<std::string>& linhas) {
        writeFile(cobranca.NomeArquivo, linhas);
        return messageOf([&] { cobranca.LerRetorno(); });
    };
    // Saved because each message names the file, and NossoNumero is changed later.
    const std::string nome = cobranca.NomeArquivo;

    // The layout is still recorded before the refusal, as the LayoutArquivo checks after this call
    // and after the 399-character case show. The two empty lines give each file three lines, since
    // a file of two lines reads nothing without an error.
    EXPECT_EQ(ler({recordWith(240, {{1, "104"}, {143, "1"}}), "", ""}),
              nome + " não é um arquivo de retorno de cobrança com layout CNAB240");
    EXPECT_EQ(cobranca.LayoutArquivo, laCNAB240);
    EXPECT_EQ(ler({recordWith(400, {{1, "01REMESSA01COBRANCA"}}), "", ""}),
              nome + " não é um arquivo de retorno de cobrança com layout CNAB400");
    EXPECT_EQ(ler({std::string(399, '0'), "", ""}),
              nome + " não é um arquivo de retorno de cobrança com layout CNAB240 ou CNAB400");
    EXPECT_EQ(cobranca.LayoutArquivo, laOutro);
    // A return header that is valid but names an unregistered bank fails on the bank lookup
    // instead.
    EXPECT_EQ(ler({recordWith(400, {{1, "02RETORNO01COBRANCA"}, {77, "999"}}), "", ""}),
              "Processamento de arquivos remessa / retorno para o banco 999 não está disponível");

    cobranca.NomeArquivo = filePath("inexistente.ret");
    EXPECT_EQ(messageOf([&] { cobranca.LerRetorno(); }),
              "O arquivo " + cobranca.NomeArquivo + " não foi localizado");
}

TEST_F(Cobranca, AReturnOfTwoLinesReadsNothing) {
    // The batch starts with two sample titles; a header and a trailer with no detail between them
    // return false and leave Titulos empty, so the old titles do not survive.
    TBolCobranca cobranca = sampleBatch("341", 2);
    cobranca.NomeArquivo = filePath("curto.ret");
    writeFile(cobranca.NomeArquivo,
              {recordWith(400, {{1, "02RETORNO01COBRANCA"}, {77, "341"}}), recordWith(400, {{1, "9"}})});

    EXPECT_FALSE(cobranca.LerRetorno());
    EXPECT_TRUE(cobranca.Titulos.empty());
}

TEST_F(Cobranca, AReturnOfABankWithoutFileFormatsReadsNothing) {
    // Bank 237 is known but has no file format: a return with one detail still reads nothing and
    // returns false without throwing.
    TBolCobranca cobranca;
    cobranca.NomeArquivo = filePath("bradesco.ret");
    writeFile(cobranca.NomeArquivo, {recordWith(400, {{1, "02RETORNO01COBRANCA"}, {77, "237"}}),
                                     recordWith(400, {{1, "1"}}), recordWith(400, {{1, "9"}})});

    EXPECT_FALSE(cobranca.LerRetorno());
    EXPECT_TRUE(cobranca.Titulos.empty());
}

} // namespace
} // namespace boleto::cnab::test
