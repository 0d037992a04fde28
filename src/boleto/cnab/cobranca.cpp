// The batch's remittance and return operations: choose the bank's plug-in, let it write or read the
// records, and save or load the file.

#include "boleto/cnab/file_error.h"
#include "boleto/cnab/line_file.h"
#include "boleto/cnab/return_record.h"
#include "boleto/engine/bank_plugin.h"
#include "boleto/engine/errors.h"
#include "boleto/engine/formatting.h"

#include <filesystem>

namespace boleto {

namespace {

// Looks up the plug-in class registered for the three-digit code. A missing plug-in throws instead
// of returning null.
std::unique_ptr<BankPlugin> pluginOfBank(const std::string& codigoBanco) {
    auto plugin = BankRegistry::create(BankRegistry::className(codigoBanco));
    if (!plugin)
        throw Error(
            formatMessage("Processamento de arquivos remessa / retorno para o banco %s não está disponível",
                          {codigoBanco}));
    return plugin;
}

} // namespace

bool TBolCobranca::GerarRemessa() {
    if (Titulos.empty())
        throw Error("Não há títulos para gerar arquivo remessa. A coleção de títulos está vazia");
    // Any type other than the two remittance types becomes tmRemessa, so a test remittance stays a
    // test.
    if (TipoMovimento != tmRemessa && TipoMovimento != tmRemessaTeste)
        TipoMovimento = tmRemessa;

    // The first title's bank code, padded to three digits, picks the plug-in for the whole batch.
    const auto plugin = pluginOfBank(zeroPadded(Titulos.front().Cedente.ContaBancaria.Banco.Codigo(), 3));
    std::vector<std::string> linhas;
    const bool gerou = plugin->GerarRemessa(*this, linhas);
    // The file is written only when the plug-in reports success.
    if (gerou)
        cnab::writeLines(NomeArquivo, linhas);
    return gerou;
}

bool TBolCobranca::LerRetorno() {
    Titulos.clear();
    std::error_code erro;
    // The error_code overload keeps filesystem errors from throwing, so a missing or unreadable
    // path reaches the Error below.
    if (!std::filesystem::is_regular_file(NomeArquivo, erro))
        throw Error(formatMessage("O arquivo %s não foi localizado", {NomeArquivo}));
    const std::vector<std::string> linhas = cnab::readLines(NomeArquivo);
    // Two lines or fewer return false before the layout or movement type is changed.
    if (linhas.size() <= 2)
        return false;

    const std::string& primeira = linhas.front();
    std::string codigoBanco;
    // The length of the first line picks the layout. Each branch then applies its own identity
    // check before the bank code is taken.
    switch (primeira.size()) {
    case 240:
        LayoutArquivo = laCNAB240;
        if (primeira[142] != '2')
            throw cnab::FileError(NomeArquivo + " não é um arquivo de retorno de cobrança com layout CNAB240",
                                  1);
        // The 240 header has the bank code at positions 1 to 3, and the 400 header has it at 77 to
        // 79.
        codigoBanco = cnab::RecordSlice(cnab::positions(primeira, 1, 3), 1, 1).text();
        break;
    case 400:
        LayoutArquivo = laCNAB400;
        if (!primeira.starts_with("02RETORNO01COBRANCA"))
            throw cnab::FileError(NomeArquivo + " não é um arquivo de retorno de cobrança com layout CNAB400",
                                  1);
        codigoBanco = cnab::RecordSlice(cnab::positions(primeira, 77, 3), 1, 77).text();
        break;
    default:
        LayoutArquivo = laOutro;
        throw cnab::FileError(
            NomeArquivo + " não é um arquivo de retorno de cobrança com layout CNAB240 ou CNAB400", 1);
    }
    // Set only after the first line passed its layout check.
    TipoMovimento = tmRetorno;

    // A bank whose plug-in carries no return format answers false: nothing was read.
    return pluginOfBank(codigoBanco)->LerRetorno(*this, linhas);
}

} // namespace boleto
