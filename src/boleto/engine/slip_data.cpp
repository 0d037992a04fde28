#include "boleto/engine/slip_data.h"

#include "boleto/engine/bank_plugin.h"
#include "boleto/engine/bar_code.h"
#include "boleto/engine/errors.h"
#include "boleto/engine/formatting.h"

#include <QString>

namespace boleto {

namespace {

std::string maiusculas(const std::string& texto) {
    return QString::fromStdString(texto).toUpper().toStdString();
}

// Fills the '#' positions of the mask from the digits of the number, left to right; missing digits leave
// blanks.
std::string aplicarMascara(const std::string& numero, std::string_view mascara) {
    const std::string digitos = apenasDigitos(numero);
    std::string result;
    std::size_t proximo = 0;
    for (char c : mascara)
        result += c == '#' ? (proximo < digitos.size() ? digitos[proximo++] : ' ') : c;
    return result;
}

std::string data(const DateTime& d) {
    return d.isZero() ? std::string() : d.formatDate();
}

std::string reais(Currency valor) {
    return "R$ " + valor.format();
}

std::vector<std::string> instrucoesVariaveis(const TBolTitulo& t) {
    std::vector<std::string> linhas;
    if (!t.DataProtesto.isZero())
        linhas.push_back("Protestar em " + data(t.DataProtesto));
    if (!t.ValorAbatimento.isZero()) {
        const DateTime& ate = t.DataAbatimento.isZero() ? t.DataVencimento : t.DataAbatimento;
        linhas.push_back("Conceder abatimento de " + reais(t.ValorAbatimento) + " para pagamento até " +
                         data(ate));
    }
    if (!t.ValorDesconto.isZero()) {
        std::string linha = "Conceder desconto de " + reais(t.ValorDesconto);
        if (!t.DataDesconto.isZero())
            linha += " para pagamento até " + data(t.DataDesconto);
        linhas.push_back(linha);
    }
    if (!t.ValorMoraJuros.isZero()) {
        std::string linha = "Cobrar juros de " + reais(t.ValorMoraJuros) + " por dia de atraso";
        if (!t.DataMoraJuros.isZero())
            linha += " para pagamento a partir de " + data(t.DataMoraJuros);
        linhas.push_back(linha);
    }
    return linhas;
}

std::string documentoDe(const TBolPessoa& pessoa) {
    switch (pessoa.TipoInscricao) {
    case tiPessoaFisica:
        return "CPF: " + formatarCpf(pessoa.NumeroCPFCGC);
    case tiPessoaJuridica:
        return "CNPJ: " + formatarCnpj(pessoa.NumeroCPFCGC);
    case tiOutro:
        break;
    }
    return pessoa.NumeroCPFCGC;
}

std::string juntarNaoVazios(std::initializer_list<std::string> partes, const std::string& separador) {
    std::string result;
    for (const std::string& parte : partes) {
        if (trim(parte).empty())
            continue;
        if (!result.empty())
            result += separador;
        result += trim(parte);
    }
    return result;
}

TTextosBoleto textosPadrao(const TBolTitulo& t) {
    const TBolContaBancaria& conta = t.Cedente.ContaBancaria;
    TTextosBoleto textos;
    textos.AAgenciaCodigoCedente = conta.CodigoAgencia + "/" + t.Cedente.CodigoCedente;
    textos.ANossoNumero = t.NossoNumero;
    if (conta.ImprimirDigitoBoleto == 1)
        textos.ANossoNumero += "-" + t.CalcularDigitoNossoNumero();
    textos.ACarteira = t.Carteira;
    return textos;
}

std::string tituloDasInstrucoes(const TBolTitulo& t, ModeloBoleto modelo) {
    const bool sacador = t.Cedente.ContaBancaria.BoletoResponsabilidade == "S";
    if (modelo == ModeloBoleto::Caixa)
        return sacador ? "Instruções (Texto de Responsabilidade do Sacador/Avalista)"
                       : "Instruções (Texto de Responsabilidade do Beneficiário)";
    return sacador ? "Instruções (Todas as informações deste bloqueto são de exclusiva responsabilidade do "
                     "Sacador/Avalista.)"
                   : "Instruções (Todas as informações deste bloqueto são de exclusiva responsabilidade do "
                     "beneficiário.)";
}

std::string beneficiarioDaFicha(const TBolTitulo& t, ModeloBoleto modelo) {
    const std::string& correspondente = t.Cedente.ContaBancaria.BancoCorrespondente;
    std::string nome = maiusculas(t.Cedente.Nome);
    if (correspondente == "707")
        nome += " / BANCO DAYCOVAL S.A";
    const bool modeloComCnpj = modelo == ModeloBoleto::Caixa || modelo == ModeloBoleto::Banestes;
    if (modeloComCnpj && correspondente == "637" && !trim(t.Cedente.NumeroCPFCGC).empty())
        nome += "      CNPJ: " + t.Cedente.NumeroCPFCGC;
    return nome;
}

} // namespace

void validarNossoNumero(const std::string& nossoNumero) {
    const std::string valor = trim(nossoNumero);
    if (!valor.empty() && !somenteDigitos(valor))
        throw Erro("'" + valor + "' não é um valor numérico válido para o Nosso Número");
    if (valor.find_first_not_of('0') == std::string::npos)
        throw Erro("Nosso Número em branco ou Inválido (" + nossoNumero + ")!");
}

std::string formatarCpf(const std::string& numero) {
    return aplicarMascara(numero, "###.###.###-##");
}
std::string formatarCnpj(const std::string& numero) {
    return aplicarMascara(numero, "##.###.###/####-##");
}
std::string formatarCep(const std::string& numero) {
    return aplicarMascara(numero, "#####-###");
}

ModeloBoleto escolherModelo(const TBolTitulo& titulo) {
    const std::string& codigo = titulo.Cedente.ContaBancaria.Banco.Codigo();
    if (codigo == "399" && titulo.CobrancaRegistrada == 0)
        return ModeloBoleto::NaoRegistrada;
    if (codigo == "104")
        return ModeloBoleto::Caixa;
    if (codigo == "021")
        return ModeloBoleto::Banestes;
    return ModeloBoleto::Padrao;
}

DadosBoleto preencherBoleto(TBolTitulo& t) {
    validarNossoNumero(t.NossoNumero);
    const TBolContaBancaria& conta = t.Cedente.ContaBancaria;
    const TBolBanco& banco = conta.Banco;
    DadosBoleto d;
    d.modelo = escolherModelo(t);

    TTextosBoleto textos = textosPadrao(t);
    if (const auto plugin = BancoRegistry::criar(BancoRegistry::nomeClasse(banco.Codigo())))
        if (auto doBanco = plugin->FormatarBoleto(t))
            textos = *doBanco;
    d.agenciaCodigoCedente = textos.AAgenciaCodigoCedente;
    d.nossoNumero = textos.ANossoNumero;
    d.carteira = textos.ACarteira;
    d.especieDocumento = textos.AEspecieDocumento;
    d.usoBanco = textos.AUsoBanco;

    d.instrucoes = t.GeraObsevacaoPadraoVariaveis == 1 ? instrucoesVariaveis(t) : std::vector<std::string>{};
    d.instrucoes.insert(d.instrucoes.end(), t.Instrucoes.begin(), t.Instrucoes.end());
    if (d.modelo == ModeloBoleto::Caixa && conta.BancoCorrespondente == "320") {
        const TBolCedente& c = t.Cedente;
        d.instrucoes.push_back("Titulo cedido fiduciariamente, não pagar diretamente a " + c.RazaoSocial);
        d.instrucoes.push_back(c.RazaoSocial + " CNPJ: " + c.NumeroCPFCGC);
        const TBolEndereco& e = c.Endereco;
        d.instrucoes.push_back(e.Rua + ", " + e.Numero + " - " + e.CEP + " " + e.Bairro + " " + e.Cidade +
                               " " + e.Estado);
    }
    d.tituloInstrucoes = tituloDasInstrucoes(t, d.modelo);

    d.codigoBarra = t.CodigoBarra();
    d.linhaDigitavel = linhaDigitavelDe(d.codigoBarra);
    d.nomeBanco = banco.Nome();
    d.codigoBanco = banco.Codigo() + "-" + banco.Digito();
    d.tituloImpressao =
        " Cobrança - " + t.NumeroDocumento + "  " + d.nomeBanco + " - Sacado: " + t.Sacado.Nome;
    d.localPagamento = t.LocalPagamento;
    d.vencimento = t.DataVencimento.isZero() ? "Contra Apresentação" : t.DataVencimento.formatDate();
    d.beneficiario = maiusculas(t.Cedente.Nome);
    d.beneficiarioFicha = beneficiarioDaFicha(t, d.modelo);
    d.documentoBeneficiario = trim(t.Cedente.NumeroCPFCGC).empty() ? std::string() : documentoDe(t.Cedente);
    const TBolEndereco& eb = t.Cedente.Endereco;
    d.enderecoBeneficiario =
        trim(t.Cedente.EnderecoCedente).empty()
            ? juntarNaoVazios({eb.Rua + (trim(eb.Numero).empty() ? "" : ", " + eb.Numero), eb.Bairro,
                               eb.Cidade, eb.Estado, trim(eb.CEP).empty() ? "" : formatarCep(eb.CEP)},
                              " - ")
            : trim(t.Cedente.EnderecoCedente);
    d.dataDocumento = data(t.DataDocumento);
    d.numeroDocumento = t.NumeroDocumento;
    d.aceite = t.AceiteDocumento == adSim ? "S" : "N";
    d.dataProcessamento = DateTime::today().formatDate();
    d.valorDocumento = t.ValorDocumento.format();
    if (t.ValorDescontoAbatimento > Currency())
        d.valorDescontoAbatimento = t.ValorDescontoAbatimento.format();
    if (t.ValorCobrado > Currency())
        d.valorCobrado = t.ValorCobrado.format();

    d.pagador = maiusculas(t.Sacado.Nome);
    d.documentoPagador = documentoDe(t.Sacado);
    const TBolEndereco& e = t.Sacado.Endereco;
    d.enderecoPagador1 = e.Rua + ", " + e.Numero + "   " + e.Complemento;
    d.enderecoPagador2 = formatarCep(e.CEP) + "    " + e.Bairro + "    " + e.Cidade + "    " + e.Estado;
    if (!trim(t.SacadoAvalista->Nome).empty())
        d.sacadorAvalista = maiusculas(t.SacadoAvalista->Nome) + "   " + documentoDe(*t.SacadoAvalista);

    d.imprimeComprovanteEntrega = t.ImprimeComprovanteEntrega == aSim;
    d.imprimeFichaRegistro = t.ImprimeFichaRegistro == tSim;
    if (d.modelo == ModeloBoleto::Banestes) {
        d.linhaDigitavelNoRecibo = t.Cedente.LinhaDigitavelRecibPagador == "1";
        d.chaveAsbace = "CHAVE ASBACE: " + t.ChaveASBACE;
    }
    d.qrCodePix = trim(t.QrCodePIX->QrCode);
    return d;
}

} // namespace boleto
