/*
 * Builds Pix BR Code payloads as chains of "ID, length, value" fields. gerarBrCode writes the
 * format indicator and the merchant account block, which holds the key or the location URL.
 * completar then appends the trailing fields and a CRC over everything before it. crcConfere
 * rechecks a finished payload with the same crc16.
 */
#include "platform/pixkit/br_code.h"

#include <cstdio>

namespace pixkit {
namespace {

constexpr const char* kGui = "br.gov.bcb.pix";

// One field: ID, two-digit length and value; a value longer than 99 bytes cannot be written.
std::string campo(const char* id, const std::string& valor) {
    if (valor.size() > 99)
        throw BrCodeError(std::string("Campo ") + id + " do BR Code excede 99 caracteres: " + valor);
    char tamanho[3];
    // Length as two digits: campo("53", "986") gives "5303986".
    std::snprintf(tamanho, sizeof tamanho, "%02zu", valor.size());
    return std::string(id) + tamanho + valor;
}

std::string semEsquema(const std::string& url) {
    for (const char* esquema : {"https://", "http://"})
        if (url.rfind(esquema, 0) == 0)
            return url.substr(std::string(esquema).size());
    return url;
}

std::string categoria(int codigo) {
    char texto[8];
    // Zero-padded to four digits, so 0 gives "0000".
    std::snprintf(texto, sizeof texto, "%04d", codigo);
    return texto;
}

// Everything after the merchant account: category, currency, amount, country, name, city, postal code,
// transaction id, and the CRC over all of it.
std::string completar(std::string payload, const Recebedor& r, const std::string& txId, Valor valor) {
    payload += campo("52", categoria(r.categoriaComerciante));
    payload += campo("53", "986");
    if (valor > 0)
        payload += campo("54", formatarValor(valor));
    payload += campo("58", "BR");
    payload += campo("59", r.nome);
    payload += campo("60", r.cidade);
    if (!r.cep.empty())
        payload += campo("61", r.cep);
    // Field 62 nests its own field 05, so a txId of "ABC" is written "62070503ABC".
    payload += campo("62", campo("05", txId.empty() ? "***" : txId));
    // The CRC field's ID and length are appended before the CRC is computed because the CRC covers
    // them too; crcConfere checks the same span.
    payload += "6304";
    return payload + crc16(payload);
}

} // namespace

std::string formatarValor(Valor valor) {
    // Ten-thousandths become cents with half rounded away from zero: 123450 gives 1235 and
    // "12.35", -123450 gives "-12.35", and 123449 gives "12.34".
    const Valor centavos = valor >= 0 ? (valor + 50) / 100 : -((-valor + 50) / 100);
    const Valor absoluto = centavos < 0 ? -centavos : centavos;
    char texto[32];
    std::snprintf(texto, sizeof texto, "%s%lld.%02lld", centavos < 0 ? "-" : "",
                  static_cast<long long>(absoluto / 100), static_cast<long long>(absoluto % 100));
    return texto;
}

std::string crc16(std::string_view text) {
    std::uint16_t crc = 0xFFFF;
    for (const unsigned char c : text) {
        // Each byte enters at the top of the register and is shifted out high bit first, with the
        // polynomial XORed in whenever a one bit leaves.
        crc ^= static_cast<std::uint16_t>(c << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? static_cast<std::uint16_t>((crc << 1) ^ 0x1021)
                                 : static_cast<std::uint16_t>(crc << 1);
    }
    char hex[5];
    std::snprintf(hex, sizeof hex, "%04X", crc);
    return hex;
}

bool crcConfere(std::string_view payload) {
    // The CRC field is the last eight characters, "6304" and four hex digits; the CRC is
    // recomputed over everything up to and including "6304".
    if (payload.size() < 8 || payload.substr(payload.size() - 8, 4) != "6304")
        return false;
    return crc16(payload.substr(0, payload.size() - 4)) == payload.substr(payload.size() - 4);
}

std::string gerarBrCode(const BrCodeEstatico& d) {
    std::string conta = campo("00", kGui) + campo("01", d.chave);
    if (!d.infoAdicional.empty())
        conta += campo("02", d.infoAdicional);
    return completar(campo("00", "01") + campo("26", conta), d.recebedor, d.txId, d.valor);
}

std::string gerarBrCode(const BrCodeDinamico& d) {
    const std::string conta = campo("00", kGui) + campo("25", semEsquema(d.location));
    // The dynamic form adds field 01 with value "12" after the format indicator and carries the
    // location URL, without its scheme, in subfield 25 instead of the key.
    return completar(campo("00", "01") + campo("01", "12") + campo("26", conta), d.recebedor, d.txId,
                     d.valor);
}

} // namespace pixkit
