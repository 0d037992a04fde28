// Feeds arbitrary bytes, as the lines of a return file, to one return reader. A reader may refuse the
// file with boleto::Error; any other exception, crash or sanitizer report is a fault.

#include "boleto/cnab/codec_caixa.h"
#include "boleto/cnab/codec_cnab400_itau.h"
#include "boleto/cnab/line_file.h"
#include "boleto/engine/banks.h"
#include "boleto/engine/errors.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

bool readReturn(boleto::TBolCobranca& cobranca, const std::vector<std::string>& linhas) {
#if defined(VARNO_FUZZ_READER_ITAU)
    return boleto::cnab::CodecCnab400Itau("341").LerRetorno(cobranca, linhas);
#elif defined(VARNO_FUZZ_READER_CAIXA400)
    return boleto::cnab::readCaixaReturn400(cobranca, linhas);
#else
    return boleto::cnab::readCaixaReturn240(cobranca, linhas);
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
        readReturn(cobranca, linhas);
        // Whatever was read must list.
        cobranca.GerarRelatorio();
    } catch (const boleto::Error&) {
    }
    return 0;
}
