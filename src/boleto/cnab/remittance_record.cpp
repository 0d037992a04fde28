#include "boleto/cnab/remittance_record.h"

#include "boleto/cnab/remittance_sources.h"

#include "boleto/engine/errors.h"
#include "boleto/engine/formatting.h"

#include <cstdio>
#include <stdexcept>

namespace boleto::cnab {

namespace {

void acrescentarDoisDigitos(std::string& destino, unsigned valor) {
    destino += static_cast<char>('0' + valor / 10 % 10);
    destino += static_cast<char>('0' + valor % 10);
}

std::string conteudo(const CampoRemessa& campo, const ContextoRemessa& ctx) {
    const auto largura = static_cast<std::size_t>(campo.largura);
    switch (campo.tipo) {
    case TipoCampo::Constante:
        return std::string(campo.constante);
    case TipoCampo::Numero: {
        const std::string valor = campo.texto(ctx);
        try {
            return numeroConferido(valor, largura, campo.nome, ctx.codigoBanco, campo.conteudo);
        } catch (const Erro& erro) {
            throw Erro(erro.what() + formatarMensagem(" - Nosso número: %s / Seu número: %s",
                                                      {ctx.titulo.NossoNumero, ctx.titulo.SeuNumero}));
        }
    }
    case TipoCampo::Texto:
        return boleto::texto(campo.texto(ctx), largura);
    case TipoCampo::Valor:
        return valorEmCentavos(campo.valor(ctx), campo.largura, ctx.titulo);
    case TipoCampo::Data:
        return dataCompacta(campo.data(ctx), campo.largura);
    case TipoCampo::Hora:
        return campo.data(ctx).formatTime();
    case TipoCampo::Formatado:
        return campo.texto(ctx);
    case TipoCampo::Brancos:
        return std::string(largura, ' ');
    case TipoCampo::Zeros:
        return std::string(largura, '0');
    }
    throw std::logic_error("tipo de campo desconhecido");
}

} // namespace

std::string montarRegistro(std::span<const CampoRemessa> layout, std::size_t largura,
                           const ContextoRemessa& ctx) {
    std::string registro;
    registro.reserve(largura);
    for (const CampoRemessa& campo : layout) {
        // A layout table whose fields leave a gap, overlap or change width is a programming error.
        const std::string valor = conteudo(campo, ctx);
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

std::string trailerCnab400(const ContextoRemessa& ctx) {
    static constexpr CampoRemessa layout[] = {
        campoConstante(1, "9"),
        campoBrancos(2, 393),
        campoNumero(395, 6, "Número sequencial do registro", fonte::sequenciaTrailer),
    };
    return montarRegistro(layout, 400, ctx);
}

std::string nomeDoBanco(std::string_view codigoBanco) {
    TBolBanco banco;
    banco.SetCodigo(codigoBanco);
    return banco.Nome();
}

std::string valorEmCentavos(Currency valor, int largura, const TBolTitulo& titulo) {
    const std::int64_t centavos = valor.cents();
    const std::string digitos = std::to_string(centavos < 0 ? -centavos : centavos);
    if (centavos < 0 || static_cast<int>(digitos.size()) > largura)
        throw Erro(
            formatarMensagem("Valor %s não cabe no arquivo remessa - Nosso número: %s / Seu número: %s",
                             {valor.format(), titulo.NossoNumero, titulo.SeuNumero}));
    return std::string(static_cast<std::size_t>(largura) - digitos.size(), '0') + digitos;
}

std::string dataCompacta(const DateTime& data, int largura) {
    if (data.isZero())
        return std::string(static_cast<std::size_t>(largura), '0');
    std::string resultado;
    acrescentarDoisDigitos(resultado, data.day());
    acrescentarDoisDigitos(resultado, data.month());
    if (largura == 8)
        acrescentarDoisDigitos(resultado, static_cast<unsigned>(data.year()) / 100);
    acrescentarDoisDigitos(resultado, static_cast<unsigned>(data.year()) % 100);
    return resultado;
}

std::string enderecoSacado(const TBolTitulo& titulo) {
    const TBolEndereco& endereco = titulo.Sacado.Endereco;
    return endereco.Rua + ' ' + endereco.Numero + ' ' + endereco.Complemento;
}

std::string codigoInscricao400(TTipoInscricao tipo) {
    switch (tipo) {
    case tiPessoaFisica:
        return "01";
    case tiPessoaJuridica:
        return "02";
    case tiOutro:
        break;
    }
    return "03";
}

} // namespace boleto::cnab
