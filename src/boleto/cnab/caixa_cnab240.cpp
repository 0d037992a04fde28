// Bank 104's CNAB 240 remittance and return: a file header, one lot of titles (segments P and Q when
// sending, T and U when reading back), a lot trailer and a file trailer.

#include "boleto/cnab/codec_caixa.h"

#include "boleto/cnab/batch_checks.h"
#include "boleto/cnab/codes.h"
#include "boleto/cnab/file_check.h"
#include "boleto/cnab/file_error.h"
#include "boleto/cnab/remittance_sources.h"
#include "boleto/cnab/return_record.h"
#include "boleto/engine/check_digits.h"

#include <algorithm>
#include <chrono>

namespace boleto::cnab {

namespace {

constexpr std::string_view nomeCaixa = "Caixa Econ. Federal";

std::string inscricaoCedente240(const ContextoRemessa& c) {
    switch (c.titulo.Cedente.TipoInscricao) {
    case tiPessoaFisica:
        return "1";
    case tiPessoaJuridica:
        return "2";
    case tiOutro:
        break;
    }
    return "3";
}

std::string inscricaoSacado240(const ContextoRemessa& c) {
    switch (c.titulo.Sacado.TipoInscricao) {
    case tiPessoaFisica:
        return "1";
    case tiPessoaJuridica:
        return "2";
    case tiOutro:
        break;
    }
    return "9";
}

// Check digit of agency and account together: agency as five digits, account as twelve.
std::string digitoAgenciaConta(const ContextoRemessa& c) {
    return std::to_string(modulo11(numero(fonte::agencia(c), 5) + numero(fonte::numeroConta(c), 12), 9));
}

std::string numeroArquivo(const ContextoRemessa& c) {
    return std::to_string(c.cobranca.NumeroArquivo);
}

std::string movimento(const ContextoRemessa& c) {
    return codigoMovimentoRemessa104(c.titulo);
}

// Whole days from the due date to a later date; the field holds at most `digitos` digits.
std::string prazoAposVencimento(const TBolTitulo& titulo, const DateTime& data, int digitos,
                                std::string_view oQue) {
    const long dias = (data.date() - titulo.DataVencimento.date()).count();
    std::string texto = std::to_string(dias);
    if (static_cast<int>(texto.size()) > digitos)
        throw Erro(
            formatarMensagem("Prazo de %s de %s dias após o vencimento excede o campo do arquivo remessa"
                             " - Nosso número: %s / Seu número: %s",
                             {oQue, texto, titulo.NossoNumero, titulo.SeuNumero}));
    return std::string(static_cast<std::size_t>(digitos) - texto.size(), '0') + texto;
}

// Protest: "1" and the days after the due date, or "3" and zeros when there is no later protest date.
std::string protesto(const ContextoRemessa& c) {
    const TBolTitulo& t = c.titulo;
    if (t.DataProtesto > t.DataVencimento)
        return "1" + prazoAposVencimento(t, t.DataProtesto, 2, "protesto");
    return "300";
}

// Write-off: "1" and the days after the due date, or "2" and zeros when there is no later write-off date.
std::string baixa(const ContextoRemessa& c) {
    const TBolTitulo& t = c.titulo;
    if (t.DataBaixa > t.DataVencimento)
        return "1" + prazoAposVencimento(t, t.DataBaixa, 3, "baixa");
    return "2000";
}

bool temJuros(const ContextoRemessa& c) {
    return c.titulo.ValorMoraJuros > Currency();
}

bool temDesconto(const ContextoRemessa& c) {
    return c.titulo.ValorDesconto > Currency();
}

std::string registrosNoLote(const ContextoRemessa& c) {
    return std::to_string(2 + 2 * c.cobranca.Titulos.size());
}

std::string registrosNoArquivo(const ContextoRemessa& c) {
    return std::to_string(4 + 2 * c.cobranca.Titulos.size());
}

constexpr CampoRemessa cabecalhoArquivo[] = {
    campoConstante(1, "104"),
    campoConstante(4, "0000"),
    campoConstante(8, "0"),
    campoBrancos(9, 9),
    campoNumero(18, 1, "Tipo de inscrição do cedente", inscricaoCedente240),
    campoNumero(19, 14, "CPF/CNPJ do cedente", fonte::documentoCedente),
    campoNumero(33, 16, "Código do cedente", fonte::codigoCedente),
    campoBrancos(49, 4),
    campoNumero(53, 5, "Agência", fonte::agencia),
    campoNumero(58, 1, "Dígito da agência", fonte::digitoAgencia),
    campoNumero(59, 12, "Conta", fonte::numeroConta),
    campoNumero(71, 1, "Dígito da conta", fonte::digitoConta),
    campoNumero(72, 1, "Dígito de agência e conta", digitoAgenciaConta),
    campoTexto(73, 30, fonte::nomeCedente),
    campoTexto(103, 30, [](const ContextoRemessa&) -> std::string { return "CAIXA ECONOMICA FEDERAL"; }),
    campoBrancos(133, 10),
    campoConstante(143, "1"),
    campoData(144, 8, fonte::dataArquivo),
    campoHora(152, fonte::dataArquivo),
    campoNumero(158, 6, "Número do arquivo", numeroArquivo),
    campoConstante(164, "030"),
    campoZeros(167, 5),
    campoBrancos(172, 20),
    campoTexto(192, 20,
               [](const ContextoRemessa& c) -> std::string {
                   return c.cobranca.TipoMovimento == tmRemessaTeste ? "REMESSA-TESTE" : "";
               }),
    campoBrancos(212, 29),
};

constexpr CampoRemessa cabecalhoLote[] = {
    campoConstante(1, "104"),
    campoConstante(4, "0001"),
    campoConstante(8, "1"),
    campoConstante(9, "R"),
    campoConstante(10, "01"),
    campoConstante(12, "00"),
    campoConstante(14, "020"),
    campoBrancos(17, 1),
    campoNumero(18, 1, "Tipo de inscrição do cedente", inscricaoCedente240),
    campoNumero(19, 15, "CPF/CNPJ do cedente", fonte::documentoCedente),
    campoNumero(34, 16, "Código do cedente", fonte::codigoCedente),
    campoBrancos(50, 4),
    campoNumero(54, 5, "Agência", fonte::agencia),
    campoNumero(59, 1, "Dígito da agência", fonte::digitoAgencia),
    campoNumero(60, 12, "Conta", fonte::numeroConta),
    campoNumero(72, 1, "Dígito da conta", fonte::digitoConta),
    campoNumero(73, 1, "Dígito de agência e conta", digitoAgenciaConta),
    campoTexto(74, 30, fonte::nomeCedente),
    campoBrancos(104, 80),
    campoNumero(184, 8, "Número do arquivo", numeroArquivo),
    campoData(192, 8, fonte::dataArquivo),
    campoBrancos(200, 41),
};

constexpr CampoRemessa segmentoP[] = {
    campoConstante(1, "104"),
    campoConstante(4, "0001"),
    campoConstante(8, "3"),
    campoNumero(9, 5, "Número do registro no lote",
                [](const ContextoRemessa& c) { return std::to_string(2 * c.indice + 1); }),
    campoConstante(14, "P"),
    campoBrancos(15, 1),
    campoNumero(16, 2, "Código de movimento", movimento),
    campoNumero(18, 5, "Agência", fonte::agencia),
    campoNumero(23, 1, "Dígito da agência", fonte::digitoAgencia),
    campoNumero(24, 12, "Conta", fonte::numeroConta),
    campoNumero(36, 1, "Dígito da conta", fonte::digitoConta),
    campoNumero(37, 1, "Dígito de agência e conta", digitoAgenciaConta),
    campoBrancos(38, 9),
    campoNumero(47, 11, "Nosso número", fonte::nossoNumero),
    campoConstante(58, "111"),
    campoNumero(61, 2, "Identificação da emissão do boleto",
                [](const ContextoRemessa& c) { return parEmissaoBoleto104(c.titulo); }),
    campoNumero(63, 11, "Seu número", fonte::seuNumero, ConteudoCampo::Alfanumerico),
    campoBrancos(74, 4),
    campoData(78, 8, fonte::vencimento),
    campoValor(86, 15, fonte::valorDocumento),
    campoZeros(101, 5),
    campoBrancos(106, 1),
    campoNumero(107, 2, "Espécie do documento",
                [](const ContextoRemessa& c) { return codigoEspecie104Cnab240(c.titulo.EspecieDocumento); }),
    campoTexto(109, 1, fonte::aceite),
    campoData(110, 8, fonte::dataDocumento),
    campoNumero(118, 1, "Código de juros",
                [](const ContextoRemessa& c) -> std::string { return temJuros(c) ? "1" : "4"; }),
    campoData(119, 8,
              [](const ContextoRemessa& c) { return temJuros(c) ? c.titulo.DataMoraJuros : DateTime(); }),
    campoValor(127, 15,
               [](const ContextoRemessa& c) { return temJuros(c) ? c.titulo.ValorMoraJuros : Currency(); }),
    campoNumero(142, 1, "Código de desconto",
                [](const ContextoRemessa& c) -> std::string { return temDesconto(c) ? "1" : "0"; }),
    campoData(143, 8,
              [](const ContextoRemessa& c) { return temDesconto(c) ? c.titulo.DataDesconto : DateTime(); }),
    campoValor(151, 15,
               [](const ContextoRemessa& c) { return temDesconto(c) ? c.titulo.ValorDesconto : Currency(); }),
    campoValor(166, 15, fonte::valorIOF),
    campoValor(181, 15, fonte::valorAbatimento),
    campoTexto(196, 25, fonte::seuNumero),
    campoNumero(221, 3, "Prazo de protesto", protesto),
    campoNumero(224, 4, "Prazo de baixa", baixa),
    campoConstante(228, "09"),
    campoBrancos(230, 11),
};

constexpr CampoRemessa segmentoQ[] = {
    campoConstante(1, "104"),
    campoConstante(4, "0001"),
    campoConstante(8, "3"),
    campoNumero(9, 5, "Número do registro no lote",
                [](const ContextoRemessa& c) { return std::to_string(2 * c.indice + 2); }),
    campoConstante(14, "Q"),
    campoBrancos(15, 1),
    campoNumero(16, 2, "Código de movimento", movimento),
    campoNumero(18, 1, "Tipo de inscrição do sacado", inscricaoSacado240),
    campoNumero(19, 15, "CPF/CNPJ do sacado", fonte::documentoSacado),
    campoTexto(34, 40, fonte::nomeSacado),
    campoTexto(74, 40, fonte::enderecoSacado),
    campoTexto(114, 15, fonte::bairroSacado),
    campoFormatado(129, 8, fonte::cepSacado),
    campoTexto(137, 15, fonte::cidadeSacado),
    campoFormatado(152, 2, fonte::estadoSacado),
    campoConstante(154, "0"),
    campoZeros(155, 15),
    campoBrancos(170, 71),
};

constexpr CampoRemessa trailerLote[] = {
    campoConstante(1, "104"),
    campoConstante(4, "0001"),
    campoConstante(8, "5"),
    campoBrancos(9, 9),
    campoNumero(18, 6, "Quantidade de registros do lote", registrosNoLote),
    campoZeros(24, 23),
    campoBrancos(47, 23),
    campoZeros(70, 23),
    campoBrancos(93, 148),
};

constexpr CampoRemessa trailerArquivo[] = {
    campoConstante(1, "104"),
    campoConstante(4, "9999"),
    campoConstante(8, "9"),
    campoBrancos(9, 9),
    campoConstante(18, "000001"),
    campoNumero(24, 6, "Quantidade de registros do arquivo", registrosNoArquivo),
    campoBrancos(30, 211),
};

constexpr CampoRetorno cabecalhoArquivoRetorno[] = {
    {18, 1,
     [](ContextoRetorno& c, const FatiaRegistro& f) {
         c.titulo.Cedente.TipoInscricao = tipoInscricaoLido(f.bruto());
     }},
    {19, 14, [](ContextoRetorno& c, const FatiaRegistro& f) { c.titulo.Cedente.NumeroCPFCGC = f.texto(); }},
    {33, 16, [](ContextoRetorno& c, const FatiaRegistro& f) { c.titulo.Cedente.CodigoCedente = f.texto(); }},
    {53, 5,
     [](ContextoRetorno& c, const FatiaRegistro& f) {
         c.titulo.Cedente.ContaBancaria.CodigoAgencia = f.texto();
     }},
    {58, 1,
     [](ContextoRetorno& c, const FatiaRegistro& f) {
         c.titulo.Cedente.ContaBancaria.DigitoAgencia = f.texto();
     }},
    {59, 12,
     [](ContextoRetorno& c, const FatiaRegistro& f) {
         c.titulo.Cedente.ContaBancaria.NumeroConta = f.texto();
     }},
    {71, 1,
     [](ContextoRetorno& c, const FatiaRegistro& f) {
         c.titulo.Cedente.ContaBancaria.DigitoConta = f.texto();
     }},
    {73, 30, [](ContextoRetorno& c, const FatiaRegistro& f) { c.titulo.Cedente.Nome = f.trimmed(); }},
};

constexpr CampoRetorno cabecalhoLoteRetorno[] = {
    {184, 8, [](ContextoRetorno& c, const FatiaRegistro& f) { c.cobranca.NumeroArquivo = f.inteiro(); }},
    {192, 8, [](ContextoRetorno& c, const FatiaRegistro& f) { c.cobranca.DataArquivo = f.data(); }},
};

constexpr CampoRetorno segmentoT[] = {
    {16, 2,
     [](ContextoRetorno& c, const FatiaRegistro& f) {
         c.titulo.TipoOcorrencia = ocorrenciaRetorno104Cnab240(f.bruto());
     }},
    {47, 10, [](ContextoRetorno& c, const FatiaRegistro& f) { c.titulo.NossoNumero = f.texto(); }},
    {59, 11, [](ContextoRetorno& c, const FatiaRegistro& f) { c.titulo.SeuNumero = f.trimmed(); }},
    {74, 8, [](ContextoRetorno& c, const FatiaRegistro& f) { c.titulo.DataVencimento = f.data(); }},
    {82, 15, [](ContextoRetorno& c, const FatiaRegistro& f) { c.titulo.ValorDocumento = f.valor(); }},
    {133, 1,
     [](ContextoRetorno& c, const FatiaRegistro& f) {
         c.titulo.Sacado.TipoInscricao = tipoInscricaoLido(f.bruto());
     }},
    {134, 15, [](ContextoRetorno& c, const FatiaRegistro& f) { c.titulo.Sacado.NumeroCPFCGC = f.texto(); }},
    {149, 40, [](ContextoRetorno& c, const FatiaRegistro& f) { c.titulo.Sacado.Nome = f.trimmed(); }},
    {199, 15, [](ContextoRetorno& c, const FatiaRegistro& f) { c.titulo.ValorDespesaCobranca = f.valor(); }},
    {214, 10,
     [](ContextoRetorno& c, const FatiaRegistro& f) { c.titulo.MotivoRejeicaoComando = f.trimmed(); }},
};

constexpr CampoRetorno segmentoU[] = {
    {18, 15, [](ContextoRetorno& c, const FatiaRegistro& f) { c.titulo.ValorMoraJuros = f.valor(); }},
    {33, 15, [](ContextoRetorno& c, const FatiaRegistro& f) { c.titulo.ValorDesconto = f.valor(); }},
    {48, 15, [](ContextoRetorno& c, const FatiaRegistro& f) { c.titulo.ValorAbatimento = f.valor(); }},
    {63, 15, [](ContextoRetorno& c, const FatiaRegistro& f) { c.titulo.ValorIOF = f.valor(); }},
    {108, 15, [](ContextoRetorno& c, const FatiaRegistro& f) { c.titulo.ValorOutrasDespesas = f.valor(); }},
    {123, 15, [](ContextoRetorno& c, const FatiaRegistro& f) { c.titulo.ValorOutrosCreditos = f.valor(); }},
    {146, 8, [](ContextoRetorno& c, const FatiaRegistro& f) { c.titulo.DataCredito = f.data(); }},
};

bool ehSegmento(const std::string& registro, char segmento) {
    return registro.size() >= 14 && registro[13] == segmento;
}

} // namespace

bool gerarRemessaCaixa240(const TBolCobranca& cobranca, std::vector<std::string>& linhas) {
    linhas.clear();
    if (cobranca.Titulos.empty())
        throw Erro("Não há títulos para gerar remessa");
    const auto contexto = [&](const TBolTitulo& titulo, int indice) {
        return ContextoRemessa{cobranca, titulo, indice, codigoCaixa, nomeCaixa};
    };
    const ContextoRemessa cabecalho = contexto(cobranca.Titulos.front(), 0);
    linhas.reserve(2 * cobranca.Titulos.size() + 4);
    linhas.push_back(montarRegistro(cabecalhoArquivo, 240, cabecalho));
    linhas.push_back(montarRegistro(cabecalhoLote, 240, cabecalho));
    for (std::size_t i = 0; i < cobranca.Titulos.size(); ++i) {
        const TBolTitulo& titulo = cobranca.Titulos[i];
        if (!pertenceAoBanco(titulo, codigoCaixa))
            throw Erro(formatarMensagem("O título (Nosso Número: %s) não pertence ao banco %s (%s)",
                                        {titulo.NossoNumero, codigoCaixa, nomeCaixa}));
        const ContextoRemessa detalhe = contexto(titulo, static_cast<int>(i));
        linhas.push_back(montarRegistro(segmentoP, 240, detalhe));
        linhas.push_back(montarRegistro(segmentoQ, 240, detalhe));
    }
    linhas.push_back(montarRegistro(trailerLote, 240, cabecalho));
    linhas.push_back(montarRegistro(trailerArquivo, 240, cabecalho));
    return true;
}

bool lerRetornoCaixa240(TBolCobranca& cobranca, const std::vector<std::string>& linhas) {
    cobranca.Titulos.clear();
    exigirLinhas(linhas);
    const std::string& cabecalho = linhas.front();
    if (cabecalho.size() != 240) {
        cobranca.LayoutArquivo = laOutro;
        throw ErroArquivo("Tamanho de registro diferente de 240 bytes. Tamanho = " +
                              std::to_string(cabecalho.size()) + " bytes",
                          1);
    }
    cobranca.LayoutArquivo = laCNAB240;
    if (cabecalho[142] != '2')
        throw ErroArquivo(
            cobranca.NomeArquivo + " não é um arquivo de retorno de cobrança com layout CNAB240", 1);
    if (posicoes(cabecalho, 1, 3) != codigoCaixa)
        throw ErroArquivo(
            formatarMensagem("Este não é um retorno de cobrança do banco %s - %s", {codigoCaixa, nomeCaixa}),
            1);
    if (cabecalho[7] != '0')
        throw ErroArquivo(
            "Este não é um registro HEADER válido para arquivo de retorno de cobrança com layout CNAB240", 1);

    TBolTitulo titulo;
    titulo.Cedente.ContaBancaria.Banco.SetCodigo(codigoCaixa);
    ContextoRetorno contexto{cobranca, titulo};
    lerRegistro(cabecalhoArquivoRetorno, cabecalho, 1, contexto);

    if (linhas.size() < 2 || posicoes(linhas[1], 9, 3) != "T01")
        throw ErroArquivo("Este não é um lote de retorno de cobrança", 2);
    exigirTamanho(linhas[1], 240, 2);
    lerRegistro(cabecalhoLoteRetorno, linhas[1], 2, contexto);

    // The file ends with the lot trailer and the file trailer; when they are missing, the details run to the
    // end and the reading stops there, after the titles. A detail segment other than T and U is passed by.
    const std::size_t total = linhasComConteudo(linhas);
    std::size_t fim = total;
    if (fim > 2 && tipoRegistro240(linhas[fim - 1]) == '9')
        --fim;
    if (fim > 2 && tipoRegistro240(linhas[fim - 1]) == '5')
        --fim;
    const auto inicio = linhas.begin() + 2;
    reservarTitulos(cobranca,
                    static_cast<std::size_t>(std::count_if(
                        inicio, linhas.begin() + static_cast<std::ptrdiff_t>(std::max<std::size_t>(fim, 2)),
                        [](const std::string& registro) { return ehSegmento(registro, 'T'); })));
    const auto lerSegmento = [&](std::size_t i, std::span<const CampoRetorno> layout) {
        const int linha = static_cast<int>(i) + 1;
        exigirTamanho(linhas[i], 240, linha);
        lerRegistro(layout, linhas[i], linha, contexto);
    };
    for (std::size_t i = 2; i < fim; ++i) {
        if (ehSegmento(linhas[i], 'U'))
            throw ErroArquivo("Segmento U da linha " + std::to_string(i + 1) +
                                  " sem o segmento T do seu título na linha anterior",
                              static_cast<int>(i) + 1);
        if (!ehSegmento(linhas[i], 'T'))
            continue;
        lerSegmento(i, segmentoT);
        if (i + 1 < fim && ehSegmento(linhas[i + 1], 'U'))
            lerSegmento(++i, segmentoU);
        cobranca.Titulos.push_back(titulo);
    }
    exigirTrailers(linhas, total, laCNAB240);
    return true;
}

} // namespace boleto::cnab
