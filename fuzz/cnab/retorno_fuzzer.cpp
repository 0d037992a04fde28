// Feeds arbitrary bytes, as the lines of a return file, to one return reader. A reader may refuse the
// file with boleto::Erro; any other exception, crash or sanitizer report is a fault.

#include "boleto/cnab/codec_caixa.h"
#include "boleto/cnab/codec_cnab400_itau.h"
#include "boleto/cnab/line_file.h"
#include "boleto/engine/banks.h"
#include "boleto/engine/errors.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

bool lerRetorno(boleto::TBolCobranca& cobranca, const std::vector<std::string>& linhas) {
#if defined(VARNO_FUZZ_LEITOR_ITAU)
    return boleto::cnab::CodecCnab400Itau("341").LerRetorno(cobranca, linhas);
#elif defined(VARNO_FUZZ_LEITOR_CAIXA400)
    return boleto::cnab::lerRetornoCaixa400(cobranca, linhas);
#else
    return boleto::cnab::lerRetornoCaixa240(cobranca, linhas);
#endif
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    boleto::registerBanks();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    const auto linhas =
        boleto::cnab::splitLines(std::string_view(reinterpret_cast<const char*>(dados), tamanho));
    boleto::TBolCobranca cobranca;
    cobranca.NomeArquivo = "fuzz.ret";
    try {
        lerRetorno(cobranca, linhas);
        // Whatever was read must list.
        cobranca.GerarRelatorio();
    } catch (const boleto::Erro&) {
    }
    return 0;
}
