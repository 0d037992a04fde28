// varno-host cnab: for people who handle bank files. "read" lists a return file as the batch listing;
// "check" reports every record of the wrong length or of a type the file's layout does not know, a missing
// trailer or a trailer count that disagrees with the file, and CNAB 240 segments T and U out of pairs.
// Files far larger than a bank sends are refused before they are read (VARNO_CNAB_LIMITE_MB, 128 by
// default).

#include "commands.h"

#include "boleto/cnab/arquivo_linhas.h"
#include "boleto/cnab/codecs.h"
#include "boleto/cnab/erro_arquivo.h"
#include "boleto/cnab/verificacao_arquivo.h"
#include "boleto/engine/banks.h"
#include "boleto/engine/errors.h"
#include "boleto/engine/model.h"

#include <iostream>
#include <string_view>

namespace varno::host {

namespace {

constexpr int kSucesso = 0;
constexpr int kFalha = 1;
constexpr int kUsoIncorreto = 2;

int mostrarUso() {
    std::cerr
        << "uso: varno-host cnab read ARQUIVO   lista um arquivo retorno\n"
           "     varno-host cnab check ARQUIVO  aponta registros de tamanho ou tipo inválido, trailers\n"
           "                                    ausentes ou com contagens erradas e segmentos T e U sem par\n"
           "Arquivos maiores que VARNO_CNAB_LIMITE_MB megabytes (128 se não definido) são recusados.\n";
    return kUsoIncorreto;
}

void imprimirListagem(const boleto::TBolCobranca& cobranca) {
    for (const std::string& linha : cobranca.GerarRelatorio())
        std::cout << linha << '\n';
}

int lerRetorno(const std::string& arquivo) {
    boleto::registerBanks();
    boleto::cnab::registerCodecs();
    boleto::TBolCobranca cobranca;
    cobranca.NomeArquivo = arquivo;
    try {
        const bool leu = cobranca.LerRetorno();
        imprimirListagem(cobranca);
        if (!leu) {
            std::cerr << arquivo
                      << ": nenhum título lido (arquivo curto demais ou banco sem arquivo retorno)\n";
            return kFalha;
        }
        return kSucesso;
    } catch (const boleto::cnab::ErroArquivo& erro) {
        imprimirListagem(cobranca); // the titles read before the error
        std::cerr << arquivo << ":" << erro.linha() << ": " << erro.what() << '\n';
    } catch (const boleto::Erro& erro) {
        imprimirListagem(cobranca);
        std::cerr << arquivo << ": " << erro.what() << '\n';
    }
    return kFalha;
}

int verificar(const std::string& arquivo) {
    try {
        const auto linhas = boleto::cnab::lerLinhas(arquivo);
        const auto verificacao = boleto::cnab::verificarArquivo(linhas);
        for (const auto& problema : verificacao.problemas)
            std::cout << arquivo << ":" << problema.linha << ": " << problema.descricao << '\n';
        if (!verificacao.problemas.empty())
            return kFalha;
        std::cout << arquivo << ": " << linhas.size() << " registros "
                  << (verificacao.layout == boleto::laCNAB240 ? "CNAB 240" : "CNAB 400")
                  << ", nenhum problema\n";
        return kSucesso;
    } catch (const boleto::cnab::ErroArquivo& erro) {
        std::cerr << arquivo << ":" << erro.linha() << ": " << erro.what() << '\n';
    } catch (const boleto::Erro& erro) {
        std::cerr << erro.what() << '\n';
    }
    return kFalha;
}

} // namespace

int runCnabCommand(int argc, char** argv) {
    if (argc != 3)
        return mostrarUso();
    const std::string_view acao = argv[1];
    if (acao == "read")
        return lerRetorno(argv[2]);
    if (acao == "check")
        return verificar(argv[2]);
    return mostrarUso();
}

} // namespace varno::host
