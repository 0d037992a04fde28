#pragma once

// One bank's remittance writer and return reader, found by bank code. The bank plug-ins' GerarRemessa and
// LerRetorno hand the work to the codec registered for their code. varno_cnab registers its codecs
// (banks 104, 341 and 653) in boleto::cnab::registerCodecs(), called at start-up.

#include "boleto/engine/model.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace boleto {

class CnabCodec {
public:
    virtual ~CnabCodec() = default;

    // Clears lines and fills them with the records of the remittance file of the batch; answers true when
    // a file was produced.
    virtual bool GerarRemessa(TBolCobranca& cobranca, std::vector<std::string>& lines) = 0;

    // Clears the batch's titles and adds one title per title reported in the lines of a return file.
    virtual bool LerRetorno(TBolCobranca& cobranca, const std::vector<std::string>& lines) = 0;
};

class CnabCodecRegistry {
public:
    using Factory = std::function<std::unique_ptr<CnabCodec>()>;

    // Registers (or replaces) the codec of a three-digit bank code such as "341".
    static void add(const std::string& codigoBanco, Factory factory);
    static void remove(const std::string& codigoBanco);

    // A new codec for the bank code, or nullptr when none is registered.
    static std::unique_ptr<CnabCodec> create(std::string_view codigoBanco);
};

} // namespace boleto
