// The batch listing: the batch's heading and, per title, what the remittance sends or the return
// reported, as plain text lines.

#include "boleto/engine/formatting.h"
#include "boleto/engine/model.h"

#include <span>

namespace boleto {

namespace {

// The double rule brackets the batch heading and the single rule closes each title block.
const std::string kDoubleRule(80, '=');
const std::string kSingleRule(80, '-');

// One entry of the occurrence lookup table: an occurrence and the Portuguese text printed for it.
struct OccurrenceText {
    TTipoOcorrencia ocorrencia;
    const char* texto;
};

// Searched linearly by occurrenceText, so an occurrence listed twice shows only its first text and
// one left out gets the generic fallback.
constexpr OccurrenceText kOccurrenceTexts[] = {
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

// Returns the text of the first matching entry; any occurrence missing from the table still
// prints, with a fixed fallback text.
std::string occurrenceText(TTipoOcorrencia ocorrencia) {
    for (const OccurrenceText& linha : kOccurrenceTexts)
        if (linha.ocorrencia == ocorrencia)
            return linha.texto;
    return "Outra ocorrência não identificada";
}

// laOutro breaks out of the switch, and so does any value outside the enumeration, so both print
// "Outro".
std::string layoutText(TLayoutArquivo layout) {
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

// As in layoutText, tmOutro and any unlisted value fall through to "Outro".
std::string movementText(TTipoMovimento movimento) {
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
std::string applyMask(const std::string& armazenado, std::string_view mascara) {
    const bool faltantesNaFrente = mascara.starts_with('!');
    if (faltantesNaFrente)
        mascara.remove_prefix(1);
    // Counts digit slots; skipping the character after a backslash keeps an escaped "#" from
    // counting, so this count matches the "#"s the second pass fills and proximo never runs past
    // preenchido.
    std::size_t positions = 0;
    for (std::size_t i = 0; i < mascara.size(); ++i) {
        if (mascara[i] == '\\')
            ++i;
        else if (mascara[i] == '#')
            ++positions;
    }
    // The trimmed value fills the mask, but a refused value comes back untrimmed. An empty or
    // all-blank value passes and fills every slot with blanks.
    const std::string valor = trim(armazenado);
    if (valor.size() > positions || (!valor.empty() && !isAllDigits(valor)))
        return armazenado;
    // Example: CPF mask "!###\.###\.###\.###\-##" has 14 slots; an 11-digit value gets 3 leading
    // blanks and becomes "   .123.456.789-01". Without "!" the blanks would trail instead.
    const std::string brancos(positions - valor.size(), ' ');
    const std::string preenchido = faltantesNaFrente ? brancos + valor : valor + brancos;

    std::string resultado;
    std::size_t proximo = 0;
    for (std::size_t i = 0; i < mascara.size(); ++i) {
        // A lone trailing backslash has nothing to escape and is copied as a literal; the first
        // pass also counted nothing for it, so both passes agree.
        if (mascara[i] == '\\' && i + 1 < mascara.size())
            resultado += mascara[++i];
        else if (mascara[i] == '#')
            resultado += preenchido[proximo++];
        else
            resultado += mascara[i];
    }
    return resultado;
}

// Whitespace-only text counts as blank, so such fields are treated as absent by the listing.
bool isBlank(const std::string& texto) {
    return trim(texto).empty();
}

std::string shortDate(const DateTime& data) {
    return data.formatDate();
}

// Reads formatTime as HHMMSS digits and keeps hours and minutes: "143005" shows as "14:30",
// seconds dropped.
std::string shortDateTime(const DateTime& data) {
    const std::string hhmmss = data.formatTime();
    return data.formatDate() + " " + hhmmss.substr(0, 2) + ":" + hhmmss.substr(2, 2);
}

// Strictly greater than a default-constructed Currency, so positiveAmount and the discount and
// interest branches skip amounts that are not above it.
bool isPositive(Currency valor) {
    return valor > Currency();
}

// Joins with line feeds and no trailing one. A separator is added only once text exists, so
// leading empty lines vanish while later empty lines survive.
std::string joinLines(const std::vector<std::string>& linhas) {
    std::string texto;
    for (const std::string& linha : linhas) {
        if (!texto.empty())
            texto += '\n';
        texto += linha;
    }
    return texto;
}

// Accumulates the listing's lines. The optional helpers omit a field entirely instead of printing
// an empty value, so each title shows only what it carries.
class Listing {
public:
    void line(std::string texto) { m_lines.push_back(std::move(texto)); }
    void field(const char* rotulo, const std::string& valor) { m_lines.push_back(rotulo + valor); }
    void date(const char* rotulo, const DateTime& valor) {
        if (!valor.isZero())
            field(rotulo, shortDate(valor));
    }
    void amount(const char* rotulo, Currency quantia) { field(rotulo, quantia.format()); }
    void positiveAmount(const char* rotulo, Currency quantia) {
        if (isPositive(quantia))
            amount(rotulo, quantia);
    }
    void filledText(const char* rotulo, const std::string& texto) {
        if (!isBlank(texto))
            field(rotulo, texto);
    }

    void header(const TBolCobranca& cobranca);
    void title(const TBolTitulo& titulo);
    void person(const TBolPessoa& pessoa);

    // Moves the lines out, leaving this Listing's vector valid but unspecified; call it once,
    // after every section is added.
    std::vector<std::string> result() { return std::move(m_lines); }

private:
    std::vector<std::string> m_lines;
};

// Nine lines in all: the file's name, number, date with time, layout and movement between blank
// lines and double rules.
void Listing::header(const TBolCobranca& cobranca) {
    line(kDoubleRule);
    line("");
    field("Nome do arquivo  : ", cobranca.NomeArquivo);
    field("Número do arquivo: ", std::to_string(cobranca.NumeroArquivo));
    field("Data do arquivo  : ", shortDateTime(cobranca.DataArquivo));
    field("Layout do arquivo: ", layoutText(cobranca.LayoutArquivo));
    field("Tipo de movimento: ", movementText(cobranca.TipoMovimento));
    line("");
    line(kDoubleRule);
}

// Fields appear in fixed order; zero dates, non-positive amounts and blank texts are skipped, but
// the occurrence type and the document value always print.
void Listing::title(const TBolTitulo& t) {
    line("");
    field("Tipo ocorrência  : ", occurrenceText(t.TipoOcorrencia));
    filledText("Motivo rejeição  : ", t.MotivoRejeicaoComando);
    filledText("Seu número       : ", t.SeuNumero);
    if (!isBlank(t.NossoNumero)) {
        // The check digit is appended, after a hyphen, only when the account's
        // ImprimirDigitoBoleto is exactly 1.
        const bool comDigito = t.Cedente.ContaBancaria.ImprimirDigitoBoleto == 1;
        field("Nosso número     : ",
              comDigito ? t.NossoNumero + "-" + t.CalcularDigitoNossoNumero() : t.NossoNumero);
    }
    filledText("Carteira         : ", t.Carteira);
    filledText("Número documento : ", t.NumeroDocumento);
    date("Data documento   : ", t.DataDocumento);
    date("Data vencimento  : ", t.DataVencimento);
    date("Data ocorrência  : ", t.DataOcorrencia);
    date("Data crédito     : ", t.DataCredito);
    amount("Valor documento  : ", t.ValorDocumento);
    positiveAmount("Despesa cobrança : ", t.ValorDespesaCobranca);
    date("Abatimento até   : ", t.DataAbatimento);
    positiveAmount("Valor abatimento : ", t.ValorAbatimento);
    // With a discount date the amount is labelled per day up to that date; without one it is a
    // plain discount. Interest follows the same pattern below.
    if (isPositive(t.ValorDesconto)) {
        if (!t.DataDesconto.isZero()) {
            date("Desconto até     : ", t.DataDesconto);
            amount("Vr. desconto/dia : ", t.ValorDesconto);
        } else {
            amount("Valor desconto   : ", t.ValorDesconto);
        }
    }
    if (isPositive(t.ValorMoraJuros)) {
        if (!t.DataMoraJuros.isZero()) {
            date("Juros a partir de: ", t.DataMoraJuros);
            amount("Valor juros/dia  : ", t.ValorMoraJuros);
        } else {
            amount("Valor mora/juros : ", t.ValorMoraJuros);
        }
    }
    positiveAmount("Outros acréscimos: ", t.ValorOutrosCreditos);
    positiveAmount("Valor IOF        : ", t.ValorIOF);
    // Derived only when a credit date exists: document value less fee, rebate, discount and other
    // expenses, plus interest and other credits; IOF stays out. Example: 100.00 - 2.50 fee - 10.00
    // discount + 1.20 interest = 88.70.
    if (!t.DataCredito.isZero())
        amount("Valor do crédito : ", t.ValorDocumento - t.ValorDespesaCobranca - t.ValorAbatimento -
                                          t.ValorDesconto + t.ValorMoraJuros + t.ValorOutrosCreditos -
                                          t.ValorOutrasDespesas);
    date("Protestar em     : ", t.DataProtesto);
    date("Baixar em        : ", t.DataBaixa);

    line("CEDENTE");
    person(t.Cedente);
    // The concatenation is non-blank when either part is, so a code with a blank digit still
    // prints with a trailing hyphen.
    if (!isBlank(t.Cedente.CodigoCedente + t.Cedente.DigitoCodigoCedente))
        field(" Código cedente  : ",
              trim(t.Cedente.CodigoCedente) + "-" + trim(t.Cedente.DigitoCodigoCedente));
    line("SACADO");
    person(t.Sacado);

    // All instructions become one multi-line entry, so a single element of the result may contain
    // line feeds.
    const std::string instrucoes = joinLines(t.Instrucoes);
    if (!isBlank(instrucoes)) {
        line("<INSTRUÇÕES>     :");
        line(instrucoes);
    }
    line("");
    line(kSingleRule);
}

void Listing::person(const TBolPessoa& p) {
    // tiOutro prints the registration number unmasked; a value outside the three cases prints no
    // name line at all.
    switch (p.TipoInscricao) {
    case tiPessoaFisica:
        field(" Nome / CPF      : ",
              p.Nome + " / " + applyMask(p.NumeroCPFCGC, "!###\\.###\\.###\\.###\\-##"));
        break;
    case tiPessoaJuridica:
        field(" Nome / CNPJ     : ",
              p.Nome + " / " + applyMask(p.NumeroCPFCGC, "!##\\.###\\.###\\/####\\-##"));
        break;
    case tiOutro:
        field(" Nome / Inscrição: ", p.Nome + " / " + p.NumeroCPFCGC);
        break;
    }

    const TBolEndereco& e = p.Endereco;
    // Printed when any part is non-blank; blank parts still leave their separators, so missing
    // fields show as adjacent " - " runs.
    if (!isBlank(e.Rua + e.Numero + e.Complemento + e.Bairro + e.Cidade + e.Estado + e.CEP))
        field(" Endereço        : ", e.Rua + " " + e.Numero + " " + e.Complemento + " - " + e.Bairro + " - " +
                                         e.Cidade + " - " + e.Estado + " - " +
                                         applyMask(e.CEP, "#####\\-###"));

    const TBolContaBancaria& conta = p.ContaBancaria;
    // The bank line appears only when the account has a non-blank bank code; agency, account and
    // digit are trimmed, the bank's own fields are not.
    if (!isBlank(conta.Banco.Codigo()))
        field(" Banco/Ag./Conta : ", conta.Banco.Codigo() + "-" + conta.Banco.Digito() + " - " +
                                         conta.Banco.Nome() + " / " + trim(conta.CodigoAgencia) + " / " +
                                         trim(conta.NumeroConta) + "-" + trim(conta.DigitoConta));
}

} // namespace

// Heading first, then one block per title in Titulos order; a batch without titles yields just the
// nine heading lines.
std::vector<std::string> TBolCobranca::GerarRelatorio() const {
    Listing listagem;
    listagem.header(*this);
    for (const TBolTitulo& titulo : Titulos)
        listagem.title(titulo);
    return listagem.result();
}

} // namespace boleto
