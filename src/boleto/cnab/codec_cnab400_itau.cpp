#include "boleto/cnab/codec_cnab400_itau.h"

#include "boleto/cnab/batch_checks.h"
#include "boleto/cnab/codes.h"
#include "boleto/cnab/file_error.h"
#include "boleto/cnab/remittance_sources.h"
#include "boleto/cnab/return_record.h"

namespace boleto::cnab {

namespace {

constexpr CampoRemessa cabecalhoRemessa[] = {
    campoConstante(1, "01REMESSA01"),
    campoTexto(12, 15, [](const ContextoRemessa&) -> std::string { return "COBRANCA"; }),
    campoNumero(27, 4, "Agência", fonte::agencia),
    campoConstante(31, "00"),
    campoNumero(33, 5, "Conta", fonte::numeroConta),
    campoTexto(38, 1, fonte::digitoConta),
    campoBrancos(39, 8),
    campoTexto(47, 30, fonte::nomeCedente),
    campoNumero(77, 3, "Código do banco", fonte::codigoBanco),
    campoTexto(80, 15, fonte::nomeBanco),
    campoData(95, 6, fonte::dataArquivo),
    campoBrancos(101, 294),
    campoConstante(395, "000001"),
};

constexpr CampoRemessa detalheRemessa[] = {
    campoConstante(1, "1"),
    campoNumero(2, 2, "Tipo de inscrição do cedente", fonte::inscricaoCedente400),
    campoNumero(4, 14, "CPF/CNPJ do cedente", fonte::documentoCedente),
    campoNumero(18, 4, "Agência", fonte::agencia),
    campoConstante(22, "00"),
    campoNumero(24, 5, "Conta", fonte::numeroConta),
    campoTexto(29, 1, fonte::digitoConta),
    campoBrancos(30, 8),
    campoTexto(38, 25, fonte::seuNumero),
    campoNumero(63, 8, "Nosso número", fonte::nossoNumero),
    campoZeros(71, 13),
    campoNumero(84, 3, "Carteira", fonte::carteira),
    campoBrancos(87, 21),
    campoConstante(108, "I"),
    campoNumero(109, 2, "Código de ocorrência",
                [](const ContextoRemessa& c) { return codigoOcorrenciaRemessa341(c.titulo); }),
    campoTexto(111, 10, fonte::numeroDocumento),
    campoData(121, 6, fonte::vencimento),
    campoValor(127, 13, fonte::valorDocumento),
    campoNumero(140, 3, "Código do banco", fonte::codigoBanco),
    campoZeros(143, 5),
    campoNumero(148, 2, "Espécie do documento",
                [](const ContextoRemessa& c) { return codigoEspecie341(c.titulo.EspecieDocumento); }),
    campoTexto(150, 1, fonte::aceite),
    campoData(151, 6, fonte::dataDocumento),
    campoBrancos(157, 4),
    campoValor(161, 13, fonte::valorMoraJuros),
    campoData(174, 6, fonte::dataDesconto),
    campoValor(180, 13, fonte::valorDesconto),
    campoValor(193, 13, fonte::valorIOF),
    campoValor(206, 13, fonte::valorAbatimento),
    campoNumero(219, 2, "Tipo de inscrição do sacado", fonte::inscricaoSacado400),
    campoNumero(221, 14, "CPF/CNPJ do sacado", fonte::documentoSacado),
    campoTexto(235, 30, fonte::nomeSacado),
    campoBrancos(265, 10),
    campoTexto(275, 40, fonte::enderecoSacado),
    campoTexto(315, 12, fonte::bairroSacado),
    campoFormatado(327, 8, fonte::cepSacado),
    campoTexto(335, 15, fonte::cidadeSacado),
    campoFormatado(350, 2, fonte::estadoSacado),
    campoBrancos(352, 43),
    campoNumero(395, 6, "Número sequencial do registro", fonte::sequenciaDetalhe),
};

constexpr std::string_view identificacaoRetorno = "02RETORNO01COBRANCA";

constexpr CampoRetorno cabecalhoRetorno[] = {
    {47, 30, [](ContextoRetorno& c, const FatiaRegistro& f) { c.titulo.Cedente.Nome = f.trimmed(); }},
    {95, 6, [](ContextoRetorno& c, const FatiaRegistro& f) { c.cobranca.DataArquivo = f.data(); }},
    {109, 5, [](ContextoRetorno& c, const FatiaRegistro& f) { c.cobranca.NumeroArquivo = f.inteiro(); }},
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
    {24, 5,
     [](ContextoRetorno& c, const FatiaRegistro& f) {
         c.titulo.Cedente.ContaBancaria.NumeroConta = f.texto();
         c.titulo.Cedente.CodigoCedente = f.texto();
     }},
    {29, 1,
     [](ContextoRetorno& c, const FatiaRegistro& f) {
         c.titulo.Cedente.ContaBancaria.DigitoConta = f.texto();
         c.titulo.Cedente.DigitoCodigoCedente = f.texto();
     }},
    {38, 25, [](ContextoRetorno& c, const FatiaRegistro& f) { c.titulo.SeuNumero = f.trimmed(); }},
    {63, 8, [](ContextoRetorno& c, const FatiaRegistro& f) { c.titulo.NossoNumero = f.texto(); }},
    {83, 3, [](ContextoRetorno& c, const FatiaRegistro& f) { c.titulo.Carteira = f.texto(); }},
    {109, 2,
     [](ContextoRetorno& c, const FatiaRegistro& f) {
         c.titulo.TipoOcorrencia = ocorrenciaRetorno341(f.bruto());
     }},
    {153, 13, [](ContextoRetorno& c, const FatiaRegistro& f) { c.titulo.ValorDocumento = f.valor(); }},
    {174, 2,
     [](ContextoRetorno& c, const FatiaRegistro& f) {
         c.titulo.EspecieDocumento = f.trimmed().empty() ? edOutros : especieRetorno341(f.inteiro());
     }},
    {176, 13, [](ContextoRetorno& c, const FatiaRegistro& f) { c.titulo.ValorDespesaCobranca = f.valor(); }},
    {215, 13, [](ContextoRetorno& c, const FatiaRegistro& f) { c.titulo.ValorIOF = f.valor(); }},
    {228, 13, [](ContextoRetorno& c, const FatiaRegistro& f) { c.titulo.ValorAbatimento = f.valor(); }},
    {241, 13, [](ContextoRetorno& c, const FatiaRegistro& f) { c.titulo.ValorDesconto = f.valor(); }},
    {267, 13, [](ContextoRetorno& c, const FatiaRegistro& f) { c.titulo.ValorMoraJuros = f.valor(); }},
    {280, 13, [](ContextoRetorno& c, const FatiaRegistro& f) { c.titulo.ValorOutrosCreditos = f.valor(); }},
    {296, 6, [](ContextoRetorno& c, const FatiaRegistro& f) { c.titulo.DataCredito = f.data(); }},
    {325, 30,
     [](ContextoRetorno& c, const FatiaRegistro& f) {
         c.titulo.Sacado.Nome = f.trimmed();
         c.titulo.Sacado.TipoInscricao = tiOutro;
     }},
};

} // namespace

bool CodecCnab400Itau::GerarRemessa(TBolCobranca& cobranca, std::vector<std::string>& linhas) {
    linhas.clear();
    exigirTitulos(cobranca);
    const std::string nomeBanco = nomeDoBanco(codigoBanco_);
    const auto contexto = [&](const TBolTitulo& titulo, int indice) {
        return ContextoRemessa{cobranca, titulo, indice, codigoBanco_, nomeBanco};
    };
    linhas.reserve(cobranca.Titulos.size() + 2);
    linhas.push_back(montarRegistro(cabecalhoRemessa, 400, contexto(cobranca.Titulos.front(), 0)));
    for (std::size_t i = 0; i < cobranca.Titulos.size(); ++i) {
        const TBolTitulo& titulo = cobranca.Titulos[i];
        if (!pertenceAoBanco(titulo, codigoBanco_))
            throw Erro(formatarMensagem("Titulo não pertence ao banco %s - %s", {codigoBanco_, nomeBanco}));
        linhas.push_back(montarRegistro(detalheRemessa, 400, contexto(titulo, static_cast<int>(i))));
    }
    linhas.push_back(trailerCnab400(contexto(cobranca.Titulos.front(), 0)));
    return true;
}

bool CodecCnab400Itau::LerRetorno(TBolCobranca& cobranca, const std::vector<std::string>& linhas) {
    cobranca.Titulos.clear();
    exigirLinhas(linhas);
    const std::string& cabecalho = linhas.front();
    if (posicoes(cabecalho, 1, 19) != identificacaoRetorno)
        throw ErroArquivo(cobranca.NomeArquivo + " não é um arquivo de retorno de cobrança", 1);
    if (posicoes(cabecalho, 77, 3) != codigoBanco_)
        throw ErroArquivo(formatarMensagem("Este não é um retorno de cobrança do banco %s - %s",
                                           {codigoBanco_, nomeDoBanco(codigoBanco_)}),
                          1);
    exigirTamanho(cabecalho, 400, 1);

    TBolTitulo titulo;
    titulo.Cedente.ContaBancaria.Banco.SetCodigo(codigoBanco_);
    ContextoRetorno contexto{cobranca, titulo};
    lerRegistro(cabecalhoRetorno, cabecalho, 1, contexto);
    lerDetalhesCnab400(detalheRetorno, linhas, contexto);
    return true;
}

} // namespace boleto::cnab
