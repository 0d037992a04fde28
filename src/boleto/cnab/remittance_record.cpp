/*
 * Turns layout tables of RemittanceField into fixed-width remittance records. buildRecord walks a
 * table in order and asks fieldText for each field's characters. It checks that each field starts
 * right after the previous one and comes out at its declared width, so a faulty table is caught
 * the first time a record is written. The helpers format amounts, dates, addresses and
 * registration codes for the field kinds and sources that need them.
 */
#include "boleto/cnab/remittance_record.h"

#include "boleto/cnab/remittance_sources.h"

#include "boleto/engine/errors.h"
#include "boleto/engine/formatting.h"

#include <cstdio>
#include <stdexcept>

namespace boleto::cnab {

namespace {

// Only the last two decimal digits are written: 2024 gives "24" and 20 gives "20".
void appendTwoDigits(std::string& destino, unsigned valor) {
    destino += static_cast<char>('0' + valor / 10 % 10);
    destino += static_cast<char>('0' + valor % 10);
}

std::string fieldText(const RemittanceField& campo, const RemittanceContext& ctx) {
    const auto largura = static_cast<std::size_t>(campo.largura);
    switch (campo.tipo) {
    case FieldKind::Constant:
        return std::string(campo.constante);
    case FieldKind::Number: {
        const std::string valor = campo.texto(ctx);
        try {
            // A number error from checkedNumber is thrown again with the title's nosso número and
            // seu número added, so the user can find the title at fault.
            return checkedNumber(valor, largura, campo.nome, ctx.codigoBanco, campo.conteudo);
        } catch (const Error& erro) {
            throw Error(erro.what() + formatMessage(" - Nosso número: %s / Seu número: %s",
                                                    {ctx.titulo.NossoNumero, ctx.titulo.SeuNumero}));
        }
    }
    case FieldKind::Text:
        return boleto::blankPadded(campo.texto(ctx), largura);
    case FieldKind::Amount:
        return amountInCents(campo.valor(ctx), campo.largura, ctx.titulo);
    case FieldKind::Date:
        return compactDate(campo.data(ctx), campo.largura);
    case FieldKind::Time:
        // Time and Formatted fields take their source's text as it comes, and buildRecord then
        // refuses a result of the wrong width.
        return campo.data(ctx).formatTime();
    case FieldKind::Formatted:
        return campo.texto(ctx);
    case FieldKind::Blanks:
        return std::string(largura, ' ');
    case FieldKind::Zeros:
        return std::string(largura, '0');
    }
    // Reached only for a FieldKind value outside the listed ones.
    throw std::logic_error("tipo de campo desconhecido");
}

} // namespace

std::string buildRecord(std::span<const RemittanceField> layout, std::size_t largura,
                        const RemittanceContext& ctx) {
    std::string registro;
    registro.reserve(largura);
    for (const RemittanceField& campo : layout) {
        // A layout table whose fields leave a gap, overlap or change width is a programming error.
        const std::string valor = fieldText(campo, ctx);
        // Positions start at 1, so with 10 characters written the next field must start at 11.
        // Example: in the trailer below, "9" fills position 1, 393 blanks fill 2 to 394, and the
        // sequence fills 395 to 400.
        if (static_cast<int>(registro.size()) + 1 != campo.posicao ||
            static_cast<int>(valor.size()) != campo.largura)
            throw std::logic_error("layout de registro inconsistente na posição " +
                                   std::to_string(campo.posicao));
        registro += valor;
    }
    if (registro.size() != largura)
        throw std::logic_error("layout de registro com " + std::to_string(registro.size()) + " posições");
    return registro;
}

std::string cnab400Trailer(const RemittanceContext& ctx) {
    static constexpr RemittanceField layout[] = {
        constantField(1, "9"),
        blankField(2, 393),
        numberField(395, 6, "Número sequencial do registro", source::trailerSequence),
    };
    return buildRecord(layout, 400, ctx);
}

std::string bankNameOf(std::string_view codigoBanco) {
    TBolBanco banco;
    banco.SetCodigo(codigoBanco);
    return banco.Nome();
}

std::string amountInCents(Currency valor, int largura, const TBolTitulo& titulo) {
    const std::int64_t centavos = valor.cents();
    // Digits are taken from the absolute value, so a negative amount still reaches the message
    // below. Example: 12.34 in a field of 13 gives 1234 cents, written as "0000000001234".
    const std::string digitos = std::to_string(centavos < 0 ? -centavos : centavos);
    if (centavos < 0 || static_cast<int>(digitos.size()) > largura)
        throw Error(formatMessage("Valor %s não cabe no arquivo remessa - Nosso número: %s / Seu número: %s",
                                  {valor.format(), titulo.NossoNumero, titulo.SeuNumero}));
    return std::string(static_cast<std::size_t>(largura) - digitos.size(), '0') + digitos;
}

std::string compactDate(const DateTime& data, int largura) {
    if (data.isZero())
        return std::string(static_cast<std::size_t>(largura), '0');
    std::string resultado;
    appendTwoDigits(resultado, data.day());
    appendTwoDigits(resultado, data.month());
    // Example: 5 March 2024 gives "050324" at width 6 and "05032024" at width 8.
    if (largura == 8)
        appendTwoDigits(resultado, static_cast<unsigned>(data.year()) / 100);
    appendTwoDigits(resultado, static_cast<unsigned>(data.year()) % 100);
    return resultado;
}

std::string payerAddress(const TBolTitulo& titulo) {
    const TBolEndereco& endereco = titulo.Sacado.Endereco;
    // The blanks go in even when a part is empty, so a missing complement leaves a trailing blank.
    return endereco.Rua + ' ' + endereco.Numero + ' ' + endereco.Complemento;
}

std::string registrationKind400(TTipoInscricao tipo) {
    switch (tipo) {
    case tiPessoaFisica:
        return "01";
    case tiPessoaJuridica:
        return "02";
    case tiOutro:
        break;
    }
    // tiOutro, and any value outside the listed cases, gives "03".
    return "03";
}

} // namespace boleto::cnab
