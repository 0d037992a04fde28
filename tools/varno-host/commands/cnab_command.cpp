// varno-host cnab: for people who handle bank files. "read" lists a return file as the batch listing;
// "check" reports every record of the wrong length or of a type the file's layout does not know, a missing
// trailer or a trailer count that disagrees with the file, and CNAB 240 segments T and U out of pairs.
// Files far larger than a bank sends are refused before they are read (VARNO_CNAB_LIMIT_MB, 128 by
// default).

#include "commands.h"

#include "boleto/cnab/codecs.h"
#include "boleto/cnab/file_check.h"
#include "boleto/cnab/file_error.h"
#include "boleto/cnab/line_file.h"
#include "boleto/engine/banks.h"
#include "boleto/engine/errors.h"
#include "boleto/engine/model.h"

#include <iostream>
#include <ostream>
#include <string>
#include <string_view>

namespace varno::host {

namespace {

constexpr int kSuccess = 0;
constexpr int kFailure = 1;
constexpr int kMisuse = 2;

void showUsage(std::ostream& out) {
    out << "uso: varno-host cnab read ARQUIVO   lista um arquivo retorno\n"
           "     varno-host cnab check ARQUIVO  aponta registros de tamanho ou tipo inválido, trailers\n"
           "                                    ausentes ou com contagens erradas e segmentos T e U sem par\n"
           "     varno-host cnab --help         mostra esta ajuda\n"
           "Arquivos maiores que VARNO_CNAB_LIMIT_MB megabytes (128 se não definido) são recusados; a "
           "grafia\n"
           "antiga do ajuste, VARNO_CNAB_LIMITE_MB, continua aceita.\n";
}

void printListing(const boleto::TBolCobranca& batch) {
    for (const std::string& line : batch.GerarRelatorio())
        std::cout << line << '\n';
}

int readReturn(const std::string& file) {
    boleto::registerBanks();
    boleto::cnab::registerCodecs();
    boleto::TBolCobranca batch;
    batch.NomeArquivo = file;
    try {
        const bool read = batch.LerRetorno();
        printListing(batch);
        if (!read) {
            std::cerr << file << ": nenhum título lido (arquivo curto demais ou banco sem arquivo retorno)\n";
            return kFailure;
        }
        return kSuccess;
    } catch (const boleto::cnab::FileError& error) {
        printListing(batch); // the titles read before the error
        std::cerr << file << ":" << error.linha() << ": " << error.what() << '\n';
    } catch (const boleto::Error& error) {
        printListing(batch);
        std::cerr << file << ": " << error.what() << '\n';
    }
    return kFailure;
}

int check(const std::string& file) {
    try {
        const auto lines = boleto::cnab::readLines(file);
        const auto verification = boleto::cnab::checkFile(lines);
        for (const auto& problem : verification.problemas)
            std::cout << file << ":" << problem.linha << ": " << problem.descricao << '\n';
        if (!verification.problemas.empty())
            return kFailure;
        std::cout << file << ": " << lines.size() << " registros "
                  << (verification.layout == boleto::laCNAB240 ? "CNAB 240" : "CNAB 400")
                  << ", nenhum problema\n";
        return kSuccess;
    } catch (const boleto::cnab::FileError& error) {
        std::cerr << file << ":" << error.linha() << ": " << error.what() << '\n';
    } catch (const boleto::Error& error) {
        std::cerr << error.what() << '\n';
    }
    return kFailure;
}

} // namespace

int runCnabCommand(int argc, char** argv) {
    const std::string_view action = argc > 1 ? argv[1] : "";
    if (argc == 2 && (action == "--help" || action == "-h")) {
        showUsage(std::cout);
        return kSuccess;
    }
    if (argc == 3 && action == "read")
        return readReturn(argv[2]);
    if (argc == 3 && action == "check")
        return check(argv[2]);
    showUsage(std::cerr);
    return kMisuse;
}

} // namespace varno::host
