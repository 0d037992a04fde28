#include "boleto/cnab/return_record.h"

#include "boleto/cnab/file_check.h"
#include "boleto/cnab/file_error.h"
#include "boleto/engine/formatting.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace boleto::cnab {

namespace {

bool todosIguais(std::string_view texto, char c) {
    return texto.find_first_not_of(c) == std::string_view::npos;
}

// Reads a run of digits; false when the text is empty, holds anything else or is too long.
bool lerDigitos(std::string_view texto, std::int64_t& valor) {
    if (!somenteDigitos(texto) || texto.size() > 18)
        return false;
    valor = 0;
    for (char c : texto)
        valor = valor * 10 + (c - '0');
    return true;
}

// A title takes some 2.8 KB, so the titles of a large return fill hundreds of megabytes of fresh memory,
// and the kernel's one fault for every 4 KB page first touched costs more than reading the records. Backing
// the storage with large pages takes that cost away; the request is a hint, and memory it does not cover
// works as before.
void pedirPaginasGrandes(const void* inicio, std::size_t tamanho) {
#ifdef MADV_HUGEPAGE
    constexpr std::size_t paginaGrande = 2 << 20;
    if (tamanho < paginaGrande)
        return;
    const auto pagina = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto endereco = reinterpret_cast<std::uintptr_t>(inicio);
    const std::uintptr_t primeira = (endereco + pagina - 1) & ~(pagina - 1);
    const std::uintptr_t fim = (endereco + tamanho) & ~(pagina - 1);
    ::madvise(reinterpret_cast<void*>(primeira), fim - primeira, MADV_HUGEPAGE);
#endif
}

// The file's single-byte characters, read as Latin-1, in UTF-8.
std::string textoDe(std::string_view bruto) {
    std::string resultado;
    resultado.reserve(bruto.size());
    for (char c : bruto) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            resultado += c;
        } else {
            resultado += static_cast<char>(0xC0 | (byte >> 6));
            resultado += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return resultado;
}

} // namespace

std::string FatiaRegistro::texto() const {
    return textoDe(bruto_);
}

// Blanks and control characters are single bytes that stay as they are in UTF-8, so trimming the raw
// characters trims the text.
std::string FatiaRegistro::trimmed() const {
    return textoDe(stripBlanks(bruto_));
}

Currency FatiaRegistro::valor() const {
    std::int64_t centavos = 0;
    if (!lerDigitos(stripBlanks(bruto_), centavos))
        recusar("um valor válido");
    return Currency::fromCents(centavos);
}

int FatiaRegistro::inteiro() const {
    std::int64_t numero = 0;
    if (!lerDigitos(stripBlanks(bruto_), numero) || numero > 999999999)
        recusar("um número válido");
    return static_cast<int>(numero);
}

DateTime FatiaRegistro::data() const {
    if (todosIguais(bruto_, '0') || todosIguais(bruto_, ' '))
        return {};
    std::int64_t dia = 0;
    std::int64_t mes = 0;
    std::int64_t ano = 0;
    const bool anoCompleto = bruto_.size() == 8;
    if ((bruto_.size() != 6 && !anoCompleto) || !lerDigitos(bruto_.substr(0, 2), dia) ||
        !lerDigitos(bruto_.substr(2, 2), mes) || !lerDigitos(bruto_.substr(4), ano))
        recusar("uma data válida");
    if (!anoCompleto)
        ano += ano > 69 ? 1900 : 2000;
    const std::chrono::year_month_day ymd{std::chrono::year(static_cast<int>(ano)),
                                          std::chrono::month(static_cast<unsigned>(mes)),
                                          std::chrono::day(static_cast<unsigned>(dia))};
    if (!ymd.ok())
        recusar("uma data válida");
    return DateTime::fromDate(static_cast<int>(ano), static_cast<unsigned>(mes), static_cast<unsigned>(dia));
}

void FatiaRegistro::recusar(std::string_view oQueSeEsperava) const {
    const int ultima = posicao_ + static_cast<int>(bruto_.size()) - 1;
    throw ErroArquivo("\"" + texto() + "\" não é " + std::string(oQueSeEsperava) + " na linha " +
                          std::to_string(linha_) + ", posições " + std::to_string(posicao_) + " a " +
                          std::to_string(ultima),
                      linha_);
}

std::string_view posicoes(std::string_view registro, std::size_t primeira, std::size_t largura) {
    if (primeira - 1 >= registro.size())
        return {};
    return registro.substr(primeira - 1, largura);
}

void lerRegistro(std::span<const CampoRetorno> layout, std::string_view registro, int linha,
                 ContextoRetorno& ctx) {
    for (const CampoRetorno& campo : layout) {
        const FatiaRegistro fatia(posicoes(registro, campo.posicao, campo.largura), linha, campo.posicao);
        campo.preencher(ctx, fatia);
    }
}

void exigirTamanho(std::string_view registro, std::size_t largura, int linha) {
    if (registro.size() != largura)
        throw ErroArquivo("O registro da linha " + std::to_string(linha) + " tem " +
                              std::to_string(registro.size()) + " caracteres; o layout pede " +
                              std::to_string(largura),
                          linha);
}

void lerDetalhesCnab400(std::span<const CampoRetorno> detalhe, const std::vector<std::string>& linhas,
                        ContextoRetorno& ctx) {
    const std::size_t total = linhasComConteudo(linhas);
    const std::size_t fim = total >= 2 && linhas[total - 1].starts_with('9') ? total - 1 : total;
    const auto ehDetalhe = [](const std::string& registro) { return registro.starts_with('1'); };
    reservarTitulos(ctx.cobranca,
                    static_cast<std::size_t>(std::count_if(
                        linhas.begin() + 1, linhas.begin() + static_cast<std::ptrdiff_t>(fim), ehDetalhe)));
    for (std::size_t i = 1; i < fim; ++i) {
        if (!ehDetalhe(linhas[i]))
            continue;
        const int linha = static_cast<int>(i) + 1;
        exigirTamanho(linhas[i], 400, linha);
        lerRegistro(detalhe, linhas[i], linha, ctx);
        ctx.cobranca.Titulos.push_back(ctx.titulo);
    }
    exigirTrailers(linhas, total, laCNAB400);
}

void reservarTitulos(TBolCobranca& cobranca, std::size_t quantidade) {
    cobranca.Titulos.reserve(quantidade);
    pedirPaginasGrandes(cobranca.Titulos.data(), cobranca.Titulos.capacity() * sizeof(TBolTitulo));
}

TTipoInscricao tipoInscricaoLido(std::string_view codigo) {
    if (codigo == "01" || codigo == "1")
        return tiPessoaFisica;
    if (codigo == "02" || codigo == "2")
        return tiPessoaJuridica;
    return tiOutro;
}

} // namespace boleto::cnab
