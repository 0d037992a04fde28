/*
 * Routes bank 104's codec calls to the CNAB 240 or CNAB 400 reader and writer: remittances go by
 * the batch's LayoutArquivo, and returns go by the length of the first record, which also sets
 * LayoutArquivo.
 */
#include "boleto/cnab/codec_caixa.h"

#include "boleto/cnab/batch_checks.h"
#include "boleto/engine/errors.h"

namespace boleto::cnab {

bool CodecCaixa::GerarRemessa(TBolCobranca& cobranca, std::vector<std::string>& linhas) {
    switch (cobranca.LayoutArquivo) {
    case laCNAB240:
        return writeCaixaRemittance240(cobranca, linhas);
    case laCNAB400:
        return writeCaixaRemittance400(cobranca, linhas);
    case laOutro:
        break;
    }
    // Reached for laOutro or for any value the switch does not name, and leaves no lines.
    linhas.clear();
    return false;
}

bool CodecCaixa::LerRetorno(TBolCobranca& cobranca, const std::vector<std::string>& linhas) {
    cobranca.Titulos.clear();
    requireLines(linhas);
    switch (linhas.front().size()) {
    case 240:
        cobranca.LayoutArquivo = laCNAB240;
        return readCaixaReturn240(cobranca, linhas);
    case 400:
        cobranca.LayoutArquivo = laCNAB400;
        return readCaixaReturn400(cobranca, linhas);
    default:
        cobranca.LayoutArquivo = laOutro;
        throw Error("Tamanho de registro inválido: " + std::to_string(linhas.front().size()));
    }
}

} // namespace boleto::cnab
