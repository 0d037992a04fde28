#pragma once

// What a printed slip shows, worked out from a title before anything is painted: the choice of layout and
// every text of its boxes.

#include "boleto/engine/model.h"

#include <string>
#include <vector>

namespace boleto {

enum class SlipLayout {
    Standard,     // the standard slip
    Unregistered, // unregistered collection (bank 399)
    Caixa,        // bank 104
    Banestes,     // bank 021
};

SlipLayout chooseLayout(const TBolTitulo& titulo);

struct SlipData {
    SlipLayout modelo = SlipLayout::Standard;
    std::string tituloImpressao; // the print job's title
    std::string nomeBanco;
    std::string codigoBanco; // "341-7"
    std::string codigoBarra;
    std::string linhaDigitavel;
    std::string localPagamento;
    std::string vencimento;
    std::string beneficiario;          // name on the payer's receipt
    std::string beneficiarioFicha;     // name on the bank's part, with the correspondent's additions
    std::string documentoBeneficiario; // "CNPJ: 11.222.333/0001-81"
    std::string enderecoBeneficiario;
    std::string agenciaCodigoCedente;
    std::string nossoNumero;
    std::string carteira;
    std::string especieDocumento;
    std::string usoBanco;
    std::string dataDocumento;
    std::string numeroDocumento;
    std::string aceite;
    std::string dataProcessamento;
    std::string especieMoeda = "R$";
    std::string valorDocumento;
    std::string valorDescontoAbatimento; // empty unless above zero
    std::string valorCobrado;            // empty unless above zero
    std::string tituloInstrucoes;
    std::vector<std::string> instrucoes;
    std::string pagador;
    std::string documentoPagador;
    std::string enderecoPagador1;
    std::string enderecoPagador2;
    std::string sacadorAvalista;
    bool imprimeComprovanteEntrega = false;
    bool imprimeFichaRegistro = false;
    bool linhaDigitavelNoRecibo = true;
    std::string chaveAsbace; // printed on the bank 021 slip
    std::string qrCodePix;   // empty: no Pix QR code
};

// Fills the slip from the title. Throws boleto::Error for a blank, zero or non-numeric nosso número and
// for the bar code's errors.
SlipData fillSlip(TBolTitulo& titulo);

// Throws boleto::Error unless the nosso número is a number other than zero.
void validateNossoNumero(const std::string& nossoNumero);

// Edit masks of the printed documents.
std::string formatCpf(const std::string& numero);  // 000.000.000-00
std::string formatCnpj(const std::string& numero); // 00.000.000/0000-00
std::string formatCep(const std::string& numero);  // 00000-000

} // namespace boleto
