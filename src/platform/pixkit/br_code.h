#pragma once

// BR Code: the EMV merchant-presented QR payload of Pix, with its CRC16-CCITT.
//
// Fields are "ID, two-digit length, value". A static code carries the payee's key (and may carry the
// amount and a transaction id); a dynamic code carries the URL of a payload location where the payer's
// app reads the charge.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pixkit {

// Amounts are fixed point: ten-thousandths (value times 10,000).
using Valor = std::int64_t;

class BrCodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Recebedor {
    std::string nome;             // merchant name, at most 25 characters
    std::string cidade;           // merchant city, at most 15 characters
    std::string cep;              // postal code, digits; empty: not sent
    int categoriaComerciante = 0; // merchant category code; 0 is sent as "0000"
};

struct BrCodeEstatico {
    Recebedor recebedor;
    std::string chave;
    std::string infoAdicional; // shown to the payer
    std::string txId;          // empty: "***"
    Valor valor = 0;           // 0: the payer types the amount
};

struct BrCodeDinamico {
    Recebedor recebedor;
    std::string location; // URL of the payload location, with or without "https://"
    std::string txId;     // empty: "***"
    Valor valor = 0;      // 0: not sent
};

// The payload texts. Throw BrCodeError when a field does not fit its size.
std::string gerarBrCode(const BrCodeEstatico& dados);
std::string gerarBrCode(const BrCodeDinamico& dados);

// CRC16-CCITT (polynomial 0x1021, start 0xFFFF) of the text, as four upper-case hex digits.
std::string crc16(std::string_view text);

// Whether the payload's last field is a CRC ("6304" and four digits) that matches the rest.
bool crcConfere(std::string_view payload);

// "12.34": the amount with two decimals and "." as separator, half a cent rounded away from zero.
std::string formatarValor(Valor valor);

} // namespace pixkit
