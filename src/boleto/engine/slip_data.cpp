/*
 * Turns a title into the printed slip's text fields. fillSlip checks the nosso número and picks
 * the layout from the bank code. It takes the default texts or the bank plug-in's replacement,
 * then assembles the instructions, bar code, parties, addresses, dates and amounts. The helpers
 * above it each build one piece, and the CPF, CNPJ and CEP formatters share one mask filler.
 */
#include "boleto/engine/slip_data.h"

#include "boleto/engine/bank_plugin.h"
#include "boleto/engine/bar_code.h"
#include "boleto/engine/errors.h"
#include "boleto/engine/formatting.h"

#include <QString>

namespace boleto {

namespace {

// Goes through QString so that accented letters in the text are upper-cased too.
std::string upperCased(const std::string& texto) {
    return QString::fromStdString(texto).toUpper().toStdString();
}

// Fills the '#' positions of the mask from the digits of the number, left to right; missing digits leave
// blanks.
std::string applyMask(const std::string& numero, std::string_view mascara) {
    // Non-digits are dropped first: "123.456.789-0" under the CPF mask gives "123.456.789-0 ",
    // with the last position blank.
    const std::string digitos = digitsOnly(numero);
    std::string result;
    std::size_t proximo = 0;
    for (char c : mascara)
        result += c == '#' ? (proximo < digitos.size() ? digitos[proximo++] : ' ') : c;
    return result;
}

std::string dateText(const DateTime& d) {
    return d.isZero() ? std::string() : d.formatDate();
}

std::string amountText(Currency valor) {
    return "R$ " + valor.format();
}

// Standard lines in a fixed order (protest, rebate, discount, interest), each only when its date
// or amount is set.
std::vector<std::string> amountInstructions(const TBolTitulo& t) {
    std::vector<std::string> linhas;
    if (!t.DataProtesto.isZero())
        linhas.push_back("Protestar em " + dateText(t.DataProtesto));
    if (!t.ValorAbatimento.isZero()) {
        // A rebate without its own date runs until the due date.
        const DateTime& ate = t.DataAbatimento.isZero() ? t.DataVencimento : t.DataAbatimento;
        linhas.push_back("Conceder abatimento de " + amountText(t.ValorAbatimento) + " para pagamento até " +
                         dateText(ate));
    }
    if (!t.ValorDesconto.isZero()) {
        std::string linha = "Conceder desconto de " + amountText(t.ValorDesconto);
        if (!t.DataDesconto.isZero())
            linha += " para pagamento até " + dateText(t.DataDesconto);
        linhas.push_back(linha);
    }
    if (!t.ValorMoraJuros.isZero()) {
        std::string linha = "Cobrar juros de " + amountText(t.ValorMoraJuros) + " por dia de atraso";
        if (!t.DataMoraJuros.isZero())
            linha += " para pagamento a partir de " + dateText(t.DataMoraJuros);
        linhas.push_back(linha);
    }
    return linhas;
}

std::string documentText(const TBolPessoa& pessoa) {
    // tiOutro shows the number with no label or mask.
    switch (pessoa.TipoInscricao) {
    case tiPessoaFisica:
        return "CPF: " + formatCpf(pessoa.NumeroCPFCGC);
    case tiPessoaJuridica:
        return "CNPJ: " + formatCnpj(pessoa.NumeroCPFCGC);
    case tiOutro:
        break;
    }
    return pessoa.NumeroCPFCGC;
}

std::string joinNonEmpty(std::initializer_list<std::string> partes, const std::string& separador) {
    std::string result;
    for (const std::string& parte : partes) {
        // Blank parts are skipped, so separators never double; kept parts are trimmed.
        if (trim(parte).empty())
            continue;
        if (!result.empty())
            result += separador;
        result += trim(parte);
    }
    return result;
}

TTextosBoleto defaultTexts(const TBolTitulo& t) {
    const TBolContaBancaria& conta = t.Cedente.ContaBancaria;
    TTextosBoleto textos;
    textos.AAgenciaCodigoCedente = conta.CodigoAgencia + "/" + t.Cedente.CodigoCedente;
    textos.ANossoNumero = t.NossoNumero;
    // The check digit is joined with a hyphen only when the account asks for it.
    if (conta.ImprimirDigitoBoleto == 1)
        textos.ANossoNumero += "-" + t.CalcularDigitoNossoNumero();
    textos.ACarteira = t.Carteira;
    return textos;
}

std::string instructionsTitle(const TBolTitulo& t, SlipLayout modelo) {
    // Only the exact value "S" selects the guarantor wording; the Caixa layout uses the shorter
    // titles.
    const bool sacador = t.Cedente.ContaBancaria.BoletoResponsabilidade == "S";
    if (modelo == SlipLayout::Caixa)
        return sacador ? "Instruções (Texto de Responsabilidade do Sacador/Avalista)"
                       : "Instruções (Texto de Responsabilidade do Beneficiário)";
    return sacador ? "Instruções (Todas as informações deste bloqueto são de exclusiva responsabilidade do "
                     "Sacador/Avalista.)"
                   : "Instruções (Todas as informações deste bloqueto são de exclusiva responsabilidade do "
                     "beneficiário.)";
}

std::string beneficiaryOnBankPart(const TBolTitulo& t, SlipLayout modelo) {
    const std::string& correspondente = t.Cedente.ContaBancaria.BancoCorrespondente;
    std::string nome = upperCased(t.Cedente.Nome);
    if (correspondente == "707")
        nome += " / BANCO DAYCOVAL S.A";
    const bool modeloComCnpj = modelo == SlipLayout::Caixa || modelo == SlipLayout::Banestes;
    // The CNPJ suffix needs the Caixa or Banestes layout, correspondent 637 and a non-blank
    // number.
    if (modeloComCnpj && correspondente == "637" && !trim(t.Cedente.NumeroCPFCGC).empty())
        nome += "      CNPJ: " + t.Cedente.NumeroCPFCGC;
    return nome;
}

} // namespace

void validateNossoNumero(const std::string& nossoNumero) {
    const std::string valor = trim(nossoNumero);
    // Non-digits are refused first. Then an empty or all-zero value is refused, so "0000" fails
    // the second check, with the untrimmed text in the message.
    if (!valor.empty() && !isAllDigits(valor))
        throw Error("'" + valor + "' não é um valor numérico válido para o Nosso Número");
    if (valor.find_first_not_of('0') == std::string::npos)
        throw Error("Nosso Número em branco ou Inválido (" + nossoNumero + ")!");
}

std::string formatCpf(const std::string& numero) {
    return applyMask(numero, "###.###.###-##");
}
std::string formatCnpj(const std::string& numero) {
    return applyMask(numero, "##.###.###/####-##");
}
std::string formatCep(const std::string& numero) {
    return applyMask(numero, "#####-###");
}

SlipLayout chooseLayout(const TBolTitulo& titulo) {
    const std::string& codigo = titulo.Cedente.ContaBancaria.Banco.Codigo();
    // The Unregistered layout applies to 399 only when CobrancaRegistrada is 0; any other value
    // gives the Standard layout.
    if (codigo == "399" && titulo.CobrancaRegistrada == 0)
        return SlipLayout::Unregistered;
    if (codigo == "104")
        return SlipLayout::Caixa;
    if (codigo == "021")
        return SlipLayout::Banestes;
    return SlipLayout::Standard;
}

SlipData fillSlip(TBolTitulo& t) {
    // Runs first, so an invalid nosso número fails before the plug-in or the bar code is reached.
    validateNossoNumero(t.NossoNumero);
    const TBolContaBancaria& conta = t.Cedente.ContaBancaria;
    const TBolBanco& banco = conta.Banco;
    SlipData d;
    d.modelo = chooseLayout(t);

    TTextosBoleto textos = defaultTexts(t);
    // A missing plug-in keeps the defaults here, although CodigoBarra below still throws for it. A
    // plug-in result replaces all five texts, including the espécie and uso-banco texts, which the
    // defaults leave unset.
    if (const auto plugin = BankRegistry::create(BankRegistry::className(banco.Codigo())))
        if (auto doBanco = plugin->FormatarBoleto(t))
            textos = *doBanco;
    d.agenciaCodigoCedente = textos.AAgenciaCodigoCedente;
    d.nossoNumero = textos.ANossoNumero;
    d.carteira = textos.ACarteira;
    d.especieDocumento = textos.AEspecieDocumento;
    d.usoBanco = textos.AUsoBanco;

    d.instrucoes = t.GeraObsevacaoPadraoVariaveis == 1 ? amountInstructions(t) : std::vector<std::string>{};
    d.instrucoes.insert(d.instrucoes.end(), t.Instrucoes.begin(), t.Instrucoes.end());
    // The fiduciary-assignment notice and the assignor's name, CNPJ and address go after every
    // other instruction.
    if (d.modelo == SlipLayout::Caixa && conta.BancoCorrespondente == "320") {
        const TBolCedente& c = t.Cedente;
        d.instrucoes.push_back("Titulo cedido fiduciariamente, não pagar diretamente a " + c.RazaoSocial);
        d.instrucoes.push_back(c.RazaoSocial + " CNPJ: " + c.NumeroCPFCGC);
        const TBolEndereco& e = c.Endereco;
        d.instrucoes.push_back(e.Rua + ", " + e.Numero + " - " + e.CEP + " " + e.Bairro + " " + e.Cidade +
                               " " + e.Estado);
    }
    d.tituloInstrucoes = instructionsTitle(t, d.modelo);

    // Also sets t.ChaveASBACE, which the Banestes branch reads below. The line comes from this
    // same bar code, so the plug-in is not run a second time.
    d.codigoBarra = t.CodigoBarra();
    d.linhaDigitavel = digitableLineOf(d.codigoBarra);
    d.nomeBanco = banco.Nome();
    d.codigoBanco = banco.Codigo() + "-" + banco.Digito();
    d.tituloImpressao =
        " Cobrança - " + t.NumeroDocumento + "  " + d.nomeBanco + " - Sacado: " + t.Sacado.Nome;
    d.localPagamento = t.LocalPagamento;
    d.vencimento = t.DataVencimento.isZero() ? "Contra Apresentação" : t.DataVencimento.formatDate();
    d.beneficiario = upperCased(t.Cedente.Nome);
    d.beneficiarioFicha = beneficiaryOnBankPart(t, d.modelo);
    d.documentoBeneficiario = trim(t.Cedente.NumeroCPFCGC).empty() ? std::string() : documentText(t.Cedente);
    const TBolEndereco& eb = t.Cedente.Endereco;
    // A filled EnderecoCedente replaces the assembled address. Otherwise street and number,
    // district, city, state and masked CEP are joined with " - ", skipping blanks.
    d.enderecoBeneficiario =
        trim(t.Cedente.EnderecoCedente).empty()
            ? joinNonEmpty({eb.Rua + (trim(eb.Numero).empty() ? "" : ", " + eb.Numero), eb.Bairro, eb.Cidade,
                            eb.Estado, trim(eb.CEP).empty() ? "" : formatCep(eb.CEP)},
                           " - ")
            : trim(t.Cedente.EnderecoCedente);
    d.dataDocumento = dateText(t.DataDocumento);
    d.numeroDocumento = t.NumeroDocumento;
    d.aceite = t.AceiteDocumento == adSim ? "S" : "N";
    // Today's date at fill time; DataProcessamento is not used.
    d.dataProcessamento = DateTime::today().formatDate();
    d.valorDocumento = t.ValorDocumento.format();
    // Zero or negative amounts leave these fields empty.
    if (t.ValorDescontoAbatimento > Currency())
        d.valorDescontoAbatimento = t.ValorDescontoAbatimento.format();
    if (t.ValorCobrado > Currency())
        d.valorCobrado = t.ValorCobrado.format();

    d.pagador = upperCased(t.Sacado.Nome);
    d.documentoPagador = documentText(t.Sacado);
    const TBolEndereco& e = t.Sacado.Endereco;
    d.enderecoPagador1 = e.Rua + ", " + e.Numero + "   " + e.Complemento;
    d.enderecoPagador2 = formatCep(e.CEP) + "    " + e.Bairro + "    " + e.Cidade + "    " + e.Estado;
    // Reading through -> never creates the guarantor; an unfilled one reads as a default with an
    // empty name and is skipped.
    if (!trim(t.SacadoAvalista->Nome).empty())
        d.sacadorAvalista = upperCased(t.SacadoAvalista->Nome) + "   " + documentText(*t.SacadoAvalista);

    d.imprimeComprovanteEntrega = t.ImprimeComprovanteEntrega == aSim;
    d.imprimeFichaRegistro = t.ImprimeFichaRegistro == tSim;
    if (d.modelo == SlipLayout::Banestes) {
        d.linhaDigitavelNoRecibo = t.Cedente.LinhaDigitavelRecibPagador == "1";
        d.chaveAsbace = "CHAVE ASBACE: " + t.ChaveASBACE;
    }
    // An empty result prints no Pix QR code.
    d.qrCodePix = trim(t.QrCodePIX->QrCode);
    return d;
}

} // namespace boleto
