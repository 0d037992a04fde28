// The batch listing: the batch's heading and, per title, what the remittance sends or the return
// reported, as plain text lines.

#include "boleto/engine/formatting.h"
#include "boleto/engine/model.h"

#include <span>

namespace boleto {

namespace {

const std::string linhaDupla(80, '=');
const std::string linhaSimples(80, '-');

struct TextoOcorrencia {
    TTipoOcorrencia ocorrencia;
    const char* texto;
};

constexpr TextoOcorrencia textosOcorrencia[] = {
    {toRemessaRegistrar, "Registrar o título no banco"},
    {toRemessaBaixar, "Baixar o título no banco"},
    {toRemessaDebitarEmConta, "Debitar em conta"},
    {toRemessaConcederAbatimento, "Conceder abatimento"},
    {toRemessaCancelarAbatimento, "Cancelar abatimento"},
    {toRemessaConcederDesconto, "Conceder desconto"},
    {toRemessaCancelarDesconto, "Cancelar desconto"},
    {toRemessaAlterarVencimento, "Alterar vencimento"},
    {toRemessaProtestar, "Protestar o título"},
    {toRemessaCancelarInstrucaoProtesto, "Cancelar instrução de protesto"},
    {toRemessaDispensarJuros, "Dispensar juros"},
    {toRemessaAlterarNomeEnderecoSacado, "Alterar nome e endereço do sacado"},
    {toRemessaOutrasOcorrencias, "Outras ocorrências de remessa"},
    {toRetornoRegistroConfirmado, "Registro do título foi confirmado"},
    {toRetornoRegistroRecusado, "Registro do título foi recusado"},
    {toRetornoComandoRecusado, "Comando recusado"},
    {toRetornoLiquidado, "O título foi liquidado"},
    {toRetornoBaixado, "O título foi baixado"},
    {toRetornoRecebimentoInstrucaoBaixar, "Recebimento de instrução para baixar título"},
    {toRetornoBaixaOuLiquidacaoEstornada, "Baixa / liquidação estornada"},
    {toRetornoTituloEmSer, "Título em ser"},
    {toRetornoRecebimentoInstrucaoConcederAbatimento, "Recebimento de instrução para conceder abatimento"},
    {toRetornoAbatimentoConcedido, "Abatimento concedido"},
    {toRetornoRecebimentoInstrucaoCancelarAbatimento, "Recebimento de instrução para cancelar abatimento"},
    {toRetornoAbatimentoCancelado, "Abatimento cancelado"},
    {toRetornoRecebimentoInstrucaoConcederDesconto, "Recebimento de instrução para conceder desconto"},
    {toRetornoDescontoConcedido, "Desconto concedido"},
    {toRetornoRecebimentoInstrucaoCancelarDesconto, "Recebimento de instrução para cancelar desconto"},
    {toRetornoDescontoCancelado, "Desconto cancelado"},
    {toRetornoRecebimentoInstrucaoAlterarDados, "Recebimento de instrução para alterar dados"},
    {toRetornoDadosAlterados, "Dados alterados"},
    {toRetornoRecebimentoInstrucaoAlterarVencimento, "Recebimento de instrução para alterar vencimento"},
    {toRetornoVencimentoAlterado, "Vencimento alterado"},
    {toRetornoRecebimentoInstrucaoProtestar, "Recebimento de instrução para protestar título"},
    {toRetornoProtestado, "Título protestado"},
    {toRetornoRecebimentoInstrucaoSustarProtesto, "Recebimento de instrução para sustar protesto"},
    {toRetornoProtestoSustado, "Protesto sustado"},
    {toRetornoDebitoEmConta, "Debitado em conta"},
    {toRetornoRecebimentoInstrucaoAlterarNomeSacado, "Recebimento de instrução para alterar nome do sacado"},
    {toRetornoNomeSacadoAlterado, "Nome do sacado alterado"},
    {toRetornoRecebimentoInstrucaoAlterarEnderecoSacado,
     "Recebimento instrução para alterar endereço do sacado"},
    {toRetornoEnderecoSacadoAlterado, "Endereço do sacado alterado"},
    {toRetornoEncaminhadoACartorio, "Título encaminhado para cartório"},
    {toRetornoRetiradoDeCartorio, "Título retirado do cartório"},
    {toRetornoRecebimentoInstrucaoDispensarJuros, "Recebimento de instrucão para dispensar juros"},
    {toRetornoJurosDispensados, "Juros dispensados"},
    {toRetornoManutencaoTituloVencido, "Manutenção de título vencido"},
    {toRetornoRecebimentoInstrucaoAlterarTipoCobranca,
     "Recebimento de instrução para alterar tipo de cobrança"},
    {toRetornoTipoCobrancaAlterado, "Tipo de cobrança alterado"},
    {toRetornoDespesasProtesto, "Despesas com protesto"},
    {toRetornoDespesasSustacaoProtesto, "Despesas com sustação de protesto"},
    {toRetornoProtestoOuSustacaoEstornado, "Protesto ou sustação estornado"},
    {toRetornoDebitoTarifas, "Débito de tarifas"},
    {toRetornoOutrasOcorrencias, "Outra ocorrência de retorno"},
};

std::string textoOcorrencia(TTipoOcorrencia ocorrencia) {
    for (const TextoOcorrencia& linha : textosOcorrencia)
        if (linha.ocorrencia == ocorrencia)
            return linha.texto;
    return "Outra ocorrência não identificada";
}

std::string textoLayout(TLayoutArquivo layout) {
    switch (layout) {
    case laCNAB240:
        return "CNAB240";
    case laCNAB400:
        return "CNAB400";
    case laOutro:
        break;
    }
    return "Outro";
}

std::string textoMovimento(TTipoMovimento movimento) {
    switch (movimento) {
    case tmRemessa:
        return "Remessa";
    case tmRetorno:
        return "Retorno";
    case tmRemessaTeste:
        return "Remessa - Teste";
    case tmRetornoTeste:
        return "Retorno - Teste";
    case tmOutro:
        break;
    }
    return "Outro";
}

// An edit mask applied to a value stored without its literals: "#" takes one digit, a backslash makes
// the next character a literal, a leading "!" puts missing digits as blanks in front (otherwise they go
// behind). A value that is not all digits or does not fit the mask is shown as stored.
std::string aplicarMascara(const std::string& armazenado, std::string_view mascara) {
    const bool faltantesNaFrente = mascara.starts_with('!');
    if (faltantesNaFrente)
        mascara.remove_prefix(1);
    std::size_t posicoes = 0;
    for (std::size_t i = 0; i < mascara.size(); ++i) {
        if (mascara[i] == '\\')
            ++i;
        else if (mascara[i] == '#')
            ++posicoes;
    }
    const std::string valor = trim(armazenado);
    if (valor.size() > posicoes || (!valor.empty() && !somenteDigitos(valor)))
        return armazenado;
    const std::string brancos(posicoes - valor.size(), ' ');
    const std::string preenchido = faltantesNaFrente ? brancos + valor : valor + brancos;

    std::string resultado;
    std::size_t proximo = 0;
    for (std::size_t i = 0; i < mascara.size(); ++i) {
        if (mascara[i] == '\\' && i + 1 < mascara.size())
            resultado += mascara[++i];
        else if (mascara[i] == '#')
            resultado += preenchido[proximo++];
        else
            resultado += mascara[i];
    }
    return resultado;
}

bool emBranco(const std::string& texto) {
    return trim(texto).empty();
}

std::string dataCurta(const DateTime& data) {
    return data.formatDate();
}

std::string dataHoraCurta(const DateTime& data) {
    const std::string hhmmss = data.formatTime();
    return data.formatDate() + " " + hhmmss.substr(0, 2) + ":" + hhmmss.substr(2, 2);
}

bool positivo(Currency valor) {
    return valor > Currency();
}

std::string juntarLinhas(const std::vector<std::string>& linhas) {
    std::string texto;
    for (const std::string& linha : linhas) {
        if (!texto.empty())
            texto += '\n';
        texto += linha;
    }
    return texto;
}

class Listagem {
public:
    void linha(std::string texto) { linhas_.push_back(std::move(texto)); }
    void campo(const char* rotulo, const std::string& valor) { linhas_.push_back(rotulo + valor); }
    void data(const char* rotulo, const DateTime& valor) {
        if (!valor.isZero())
            campo(rotulo, dataCurta(valor));
    }
    void valor(const char* rotulo, Currency quantia) { campo(rotulo, quantia.format()); }
    void valorPositivo(const char* rotulo, Currency quantia) {
        if (positivo(quantia))
            valor(rotulo, quantia);
    }
    void textoPreenchido(const char* rotulo, const std::string& texto) {
        if (!emBranco(texto))
            campo(rotulo, texto);
    }

    void cabecalho(const TBolCobranca& cobranca);
    void titulo(const TBolTitulo& titulo);
    void pessoa(const TBolPessoa& pessoa);

    std::vector<std::string> resultado() { return std::move(linhas_); }

private:
    std::vector<std::string> linhas_;
};

void Listagem::cabecalho(const TBolCobranca& cobranca) {
    linha(linhaDupla);
    linha("");
    campo("Nome do arquivo  : ", cobranca.NomeArquivo);
    campo("Número do arquivo: ", std::to_string(cobranca.NumeroArquivo));
    campo("Data do arquivo  : ", dataHoraCurta(cobranca.DataArquivo));
    campo("Layout do arquivo: ", textoLayout(cobranca.LayoutArquivo));
    campo("Tipo de movimento: ", textoMovimento(cobranca.TipoMovimento));
    linha("");
    linha(linhaDupla);
}

void Listagem::titulo(const TBolTitulo& t) {
    linha("");
    campo("Tipo ocorrência  : ", textoOcorrencia(t.TipoOcorrencia));
    textoPreenchido("Motivo rejeição  : ", t.MotivoRejeicaoComando);
    textoPreenchido("Seu número       : ", t.SeuNumero);
    if (!emBranco(t.NossoNumero)) {
        const bool comDigito = t.Cedente.ContaBancaria.ImprimirDigitoBoleto == 1;
        campo("Nosso número     : ",
              comDigito ? t.NossoNumero + "-" + t.CalcularDigitoNossoNumero() : t.NossoNumero);
    }
    textoPreenchido("Carteira         : ", t.Carteira);
    textoPreenchido("Número documento : ", t.NumeroDocumento);
    data("Data documento   : ", t.DataDocumento);
    data("Data vencimento  : ", t.DataVencimento);
    data("Data ocorrência  : ", t.DataOcorrencia);
    data("Data crédito     : ", t.DataCredito);
    valor("Valor documento  : ", t.ValorDocumento);
    valorPositivo("Despesa cobrança : ", t.ValorDespesaCobranca);
    data("Abatimento até   : ", t.DataAbatimento);
    valorPositivo("Valor abatimento : ", t.ValorAbatimento);
    if (positivo(t.ValorDesconto)) {
        if (!t.DataDesconto.isZero()) {
            data("Desconto até     : ", t.DataDesconto);
            valor("Vr. desconto/dia : ", t.ValorDesconto);
        } else {
            valor("Valor desconto   : ", t.ValorDesconto);
        }
    }
    if (positivo(t.ValorMoraJuros)) {
        if (!t.DataMoraJuros.isZero()) {
            data("Juros a partir de: ", t.DataMoraJuros);
            valor("Valor juros/dia  : ", t.ValorMoraJuros);
        } else {
            valor("Valor mora/juros : ", t.ValorMoraJuros);
        }
    }
    valorPositivo("Outros acréscimos: ", t.ValorOutrosCreditos);
    valorPositivo("Valor IOF        : ", t.ValorIOF);
    if (!t.DataCredito.isZero())
        valor("Valor do crédito : ", t.ValorDocumento - t.ValorDespesaCobranca - t.ValorAbatimento -
                                         t.ValorDesconto + t.ValorMoraJuros + t.ValorOutrosCreditos -
                                         t.ValorOutrasDespesas);
    data("Protestar em     : ", t.DataProtesto);
    data("Baixar em        : ", t.DataBaixa);

    linha("CEDENTE");
    pessoa(t.Cedente);
    if (!emBranco(t.Cedente.CodigoCedente + t.Cedente.DigitoCodigoCedente))
        campo(" Código cedente  : ",
              trim(t.Cedente.CodigoCedente) + "-" + trim(t.Cedente.DigitoCodigoCedente));
    linha("SACADO");
    pessoa(t.Sacado);

    const std::string instrucoes = juntarLinhas(t.Instrucoes);
    if (!emBranco(instrucoes)) {
        linha("<INSTRUÇÕES>     :");
        linha(instrucoes);
    }
    linha("");
    linha(linhaSimples);
}

void Listagem::pessoa(const TBolPessoa& p) {
    switch (p.TipoInscricao) {
    case tiPessoaFisica:
        campo(" Nome / CPF      : ",
              p.Nome + " / " + aplicarMascara(p.NumeroCPFCGC, "!###\\.###\\.###\\.###\\-##"));
        break;
    case tiPessoaJuridica:
        campo(" Nome / CNPJ     : ",
              p.Nome + " / " + aplicarMascara(p.NumeroCPFCGC, "!##\\.###\\.###\\/####\\-##"));
        break;
    case tiOutro:
        campo(" Nome / Inscrição: ", p.Nome + " / " + p.NumeroCPFCGC);
        break;
    }

    const TBolEndereco& e = p.Endereco;
    if (!emBranco(e.Rua + e.Numero + e.Complemento + e.Bairro + e.Cidade + e.Estado + e.CEP))
        campo(" Endereço        : ", e.Rua + " " + e.Numero + " " + e.Complemento + " - " + e.Bairro + " - " +
                                         e.Cidade + " - " + e.Estado + " - " +
                                         aplicarMascara(e.CEP, "#####\\-###"));

    const TBolContaBancaria& conta = p.ContaBancaria;
    if (!emBranco(conta.Banco.Codigo()))
        campo(" Banco/Ag./Conta : ", conta.Banco.Codigo() + "-" + conta.Banco.Digito() + " - " +
                                         conta.Banco.Nome() + " / " + trim(conta.CodigoAgencia) + " / " +
                                         trim(conta.NumeroConta) + "-" + trim(conta.DigitoConta));
}

} // namespace

std::vector<std::string> TBolCobranca::GerarRelatorio() const {
    Listagem listagem;
    listagem.cabecalho(*this);
    for (const TBolTitulo& titulo : Titulos)
        listagem.titulo(titulo);
    return listagem.resultado();
}

} // namespace boleto
