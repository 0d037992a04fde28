// Bank 104's CNAB 400 remittance and return.

#include "boleto/cnab/codec_caixa.h"

#include "boleto/cnab/batch_checks.h"
#include "boleto/cnab/codes.h"
#include "boleto/cnab/file_error.h"
#include "boleto/cnab/remittance_sources.h"
#include "boleto/cnab/return_record.h"

namespace boleto::cnab {

namespace {

constexpr std::string_view nomeCaixa = "Caixa Econ. Federal";

// The title's instruction lines as one text.
std::string instrucoesEmUmaLinha(const ContextoRemessa& c) {
    std::string texto;
    for (const std::string& linha : c.titulo.Instrucoes) {
        if (!texto.empty())
            texto += ' ';
        texto += linha;
    }
    return texto;
}

std::string digitoNossoNumero(const ContextoRemessa& c) {
    const std::string digito = c.titulo.CalcularDigitoNossoNumero();
    return digito.empty() ? std::string() : digito.substr(digito.size() - 1);
}

constexpr CampoRemessa cabecalhoRemessa[] = {
    campoConstante(1, "01REMESSA01"),
    campoTexto(12, 15, [](const ContextoRemessa&) -> std::string { return "COBRANCA"; }),
    campoNumero(27, 4, "Agência", fonte::agencia),
    campoNumero(31, 11, "Conta", fonte::numeroConta),
    campoTexto(42, 1, fonte::digitoConta),
    campoBrancos(43, 4),
    campoTexto(47, 30, fonte::nomeCedente),
    campoNumero(77, 3, "Código do banco", fonte::codigoBanco),
    campoTexto(80, 15, [](const ContextoRemessa&) -> std::string { return "C ECON FEDERAL"; }),
    campoData(95, 6, fonte::dataArquivo),
    campoBrancos(101, 289),
    campoNumero(390, 5, "Número do arquivo",
                [](const ContextoRemessa& c) { return std::to_string(c.cobranca.NumeroArquivo); }),
    campoConstante(395, "000001"),
};

constexpr CampoRemessa detalheRemessa[] = {
    campoConstante(1, "1"),
    campoNumero(2, 2, "Tipo de inscrição do cedente", fonte::inscricaoCedente400),
    campoNumero(4, 14, "CPF/CNPJ do cedente", fonte::documentoCedente),
    campoNumero(18, 4, "Agência", fonte::agencia),
    campoNumero(22, 11, "Conta", fonte::numeroConta),
    campoTexto(33, 1, fonte::digitoConta),
    campoBrancos(34, 2),
    campoConstante(36, "00"),
    campoTexto(38, 25, fonte::seuNumero),
    campoNumero(63, 10, "Nosso número", fonte::nossoNumero),
    campoTexto(73, 1, digitoNossoNumero),
    campoBrancos(74, 3),
    campoTexto(77, 30, instrucoesEmUmaLinha),
    campoNumero(107, 2, "Carteira", fonte::carteira),
    campoConstante(109, "01"),
    campoTexto(111, 10, fonte::seuNumero),
    campoData(121, 6, fonte::vencimento),
    campoValor(127, 13, fonte::valorDocumento),
    campoNumero(140, 3, "Código do banco", fonte::codigoBanco),
    campoZeros(143, 5),
    campoConstante(148, "09"),
    campoConstante(150, "N"),
    campoData(151, 6, fonte::dataDocumento),
    campoBrancos(157, 4),
    campoZeros(161, 58),
    campoNumero(219, 2, "Tipo de inscrição do sacado", fonte::inscricaoSacado400),
    campoNumero(221, 14, "CPF/CNPJ do sacado", fonte::documentoSacado),
    campoTexto(235, 40, fonte::nomeSacado),
    campoTexto(275, 40, fonte::enderecoSacado),
    campoTexto(315, 12, fonte::bairroSacado),
    campoFormatado(327, 8, fonte::cepSacado),
    campoTexto(335, 15, fonte::cidadeSacado),
    campoFormatado(350, 2, fonte::estadoSacado),
    campoZeros(352, 16),
    campoBrancos(368, 22),
    campoConstante(390, "0000"),
    campoConstante(394, "1"),
    campoNumero(395, 6, "Número sequencial do registro", fonte::sequenciaDetalhe),
};

constexpr CampoRetorno cabecalhoRetorno[] = {
    {47, 30, [](ContextoRetorno& c, const FatiaRegistro& f) { c.titulo.Cedente.Nome = f.trimmed(); }},
    {95, 6, [](ContextoRetorno& c, const FatiaRegistro& f) { c.cobranca.DataArquivo = f.data(); }},
    {390, 5, [](ContextoRetorno& c, const FatiaRegistro& f) { c.cobranca.NumeroArquivo = f.inteiro(); }},
};

constexpr CampoRetorno detalheRetorno[] = {
    {2, 2,
     [](ContextoRetorno& c, const FatiaRegistro& f) {
         c.titulo.Cedente.TipoInscricao = tipoInscricaoLido(f.bruto());
     }},
    {4, 14, [](ContextoRetorno& c, const FatiaRegistro& f) { c.titulo.Cedente.NumeroCPFCGC = f.texto(); }},
    {18, 4,
     [](ContextoRetorno& c, const FatiaRegistro& f) {
         c.titulo.Cedente.ContaBancaria.CodigoAgencia = f.texto();
     }},
    {22, 11,
     [](ContextoRetorno& c, const FatiaRegistro& f) {
         c.titulo.Cedente.ContaBancaria.NumeroConta = f.texto();
     }},
    {33, 1,
     [](ContextoRetorno& c, const FatiaRegistro& f) {
         c.titulo.Cedente.ContaBancaria.DigitoConta = f.texto();
     }},
    {38, 25, [](ContextoRetorno& c, const FatiaRegistro& f) { c.titulo.SeuNumero = f.trimmed(); }},
    {63, 10, [](ContextoRetorno& c, const FatiaRegistro& f) { c.titulo.NossoNumero = f.texto(); }},
    {80, 3,
     [](ContextoRetorno& c, const FatiaRegistro& f) {
         c.titulo.TipoOcorrencia = ocorrenciaRetorno104Cnab400(f.inteiro());
         c.titulo.MotivoRejeicaoComando = f.texto();
     }},
    {107, 2, [](ContextoRetorno& c, const FatiaRegistro& f) { c.titulo.Carteira = f.texto(); }},
    {153, 13, [](ContextoRetorno& c, const FatiaRegistro& f) { c.titulo.ValorDocumento = f.valor(); }},
    {176, 13, [](ContextoRetorno& c, const FatiaRegistro& f) { c.titulo.ValorDespesaCobranca = f.valor(); }},
    {215, 13, [](ContextoRetorno& c, const FatiaRegistro& f) { c.titulo.ValorIOF = f.valor(); }},
    {228, 13, [](ContextoRetorno& c, const FatiaRegistro& f) { c.titulo.ValorAbatimento = f.valor(); }},
    {241, 13, [](ContextoRetorno& c, const FatiaRegistro& f) { c.titulo.ValorDesconto = f.valor(); }},
    {267, 13, [](ContextoRetorno& c, const FatiaRegistro& f) { c.titulo.ValorMoraJuros = f.valor(); }},
    {280, 13, [](ContextoRetorno& c, const FatiaRegistro& f) { c.titulo.ValorOutrosCreditos = f.valor(); }},
    {294, 6, [](ContextoRetorno& c, const FatiaRegistro& f) { c.titulo.DataCredito = f.data(); }},
    {325, 30, [](ContextoRetorno& c, const FatiaRegistro& f) { c.titulo.Sacado.Nome = f.trimmed(); }},
};

} // namespace

bool gerarRemessaCaixa400(const TBolCobranca& cobranca, std::vector<std::string>& linhas) {
    linhas.clear();
    exigirTitulos(cobranca);
    const auto contexto = [&](const TBolTitulo& titulo, int indice) {
        return ContextoRemessa{cobranca, titulo, indice, codigoCaixa, nomeCaixa};
    };
    linhas.reserve(cobranca.Titulos.size() + 2);
    linhas.push_back(montarRegistro(cabecalhoRemessa, 400, contexto(cobranca.Titulos.front(), 0)));
    for (std::size_t i = 0; i < cobranca.Titulos.size(); ++i) {
        const TBolTitulo& titulo = cobranca.Titulos[i];
        if (!pertenceAoBanco(titulo, codigoCaixa))
            throw Erro(formatarMensagem("Titulo não pertence ao banco %s - %s", {codigoCaixa, nomeCaixa}));
        linhas.push_back(montarRegistro(detalheRemessa, 400, contexto(titulo, static_cast<int>(i))));
    }
    linhas.push_back(trailerCnab400(contexto(cobranca.Titulos.front(), 0)));
    return true;
}

bool lerRetornoCaixa400(TBolCobranca& cobranca, const std::vector<std::string>& linhas) {
    cobranca.Titulos.clear();
    exigirLinhas(linhas);
    const std::string& cabecalho = linhas.front();
    if (cabecalho.size() != 400) {
        cobranca.LayoutArquivo = laOutro;
        throw ErroArquivo("Tamanho de registro diferente de 400 bytes. Tamanho = " +
                              std::to_string(cabecalho.size()) + " bytes",
                          1);
    }
    cobranca.LayoutArquivo = laCNAB400;
    if (posicoes(cabecalho, 1, 19) != "02RETORNO01COBRANCA")
        throw ErroArquivo(
            cobranca.NomeArquivo + " não é um arquivo de retorno de cobrança com layout CNAB400", 1);
    if (posicoes(cabecalho, 77, 3) != codigoCaixa)
        throw ErroArquivo(
            formatarMensagem("Este não é um retorno de cobrança do banco %s - %s", {codigoCaixa, nomeCaixa}),
            1);

    TBolTitulo titulo;
    titulo.Cedente.ContaBancaria.Banco.SetCodigo(codigoCaixa);
    ContextoRetorno contexto{cobranca, titulo};
    lerRegistro(cabecalhoRetorno, cabecalho, 1, contexto);
    lerDetalhesCnab400(detalheRetorno, linhas, contexto);
    return true;
}

} // namespace boleto::cnab
