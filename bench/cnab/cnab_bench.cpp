// Throughput of the CNAB 400 files: a remittance of 100,000 titles written to disk, and a return of
// 100,000 detail records read from disk, each reported as records per second.

#include "boleto/cnab/codecs.h"
#include "boleto/engine/banks.h"
#include "boleto/engine/model.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

constexpr int kRegistros = 100'000;

std::string arquivoTemporario(const char* nome) {
    return (std::filesystem::temp_directory_path() / (std::string(nome) + std::to_string(::getpid())))
        .string();
}

boleto::TBolTitulo titulo(int numero) {
    boleto::TBolTitulo t;
    t.Cedente.TipoInscricao = boleto::tiPessoaJuridica;
    t.Cedente.NumeroCPFCGC = "12345678000195";
    t.Cedente.Nome = "Comércio de Máquinas Paraná Ltda";
    t.Cedente.ContaBancaria.Banco.SetCodigo("341");
    t.Cedente.ContaBancaria.CodigoAgencia = "1234";
    t.Cedente.ContaBancaria.NumeroConta = "67890";
    t.Cedente.ContaBancaria.DigitoConta = "1";
    t.Sacado.NumeroCPFCGC = "12345678909";
    t.Sacado.Nome = "João Antônio Gonçalves";
    t.Sacado.Endereco = {"Avenida São João", "1500", "Sala 3", "República",
                         "São Paulo",        "",     "SP",     "01035100"};
    t.SeuNumero = "PED" + std::to_string(numero);
    t.NossoNumero = std::to_string(numero);
    t.NumeroDocumento = std::to_string(numero);
    t.Carteira = "109";
    t.DataDocumento = boleto::DateTime::fromDate(2025, 3, 1);
    t.DataVencimento = boleto::DateTime::fromDate(2025, 3, 31);
    t.ValorDocumento = boleto::Currency::fromCents(1000 + numero);
    t.ValorMoraJuros = boleto::Currency::fromCents(33);
    return t;
}

void contarRegistros(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * kRegistros);
    state.counters["registros_por_segundo"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kRegistros, benchmark::Counter::kIsRate);
}

void GerarRemessaCnab400(benchmark::State& state) {
    boleto::registerBanks();
    boleto::cnab::registerCodecs();
    boleto::TBolCobranca cobranca;
    cobranca.NomeArquivo = arquivoTemporario("varno_bench_remessa_");
    cobranca.DataArquivo = boleto::DateTime::fromDate(2025, 3, 5);
    cobranca.Titulos.reserve(kRegistros);
    for (int i = 1; i <= kRegistros; ++i)
        cobranca.Titulos.push_back(titulo(i));

    for (auto _ : state)
        benchmark::DoNotOptimize(cobranca.GerarRemessa());
    contarRegistros(state);
    std::filesystem::remove(cobranca.NomeArquivo);
}

void LerRetornoCnab400(benchmark::State& state) {
    boleto::registerBanks();
    boleto::cnab::registerCodecs();
    const std::string arquivo = arquivoTemporario("varno_bench_retorno_");
    {
        std::ofstream out(arquivo, std::ios::binary);
        std::string cabecalho(400, ' ');
        cabecalho.replace(0, 19, "02RETORNO01COBRANCA");
        cabecalho.replace(46, 30, "COMERCIO DE MAQUINAS PARANA   ");
        cabecalho.replace(76, 3, "341");
        cabecalho.replace(94, 6, "050325");
        cabecalho.replace(108, 5, "00042");
        out << cabecalho << "\r\n";
        for (int i = 1; i <= kRegistros; ++i) {
            std::string detalhe(400, '0');
            detalhe.replace(0, 3, "102");
            detalhe.replace(37, 25,
                            "PED" + std::to_string(i) + std::string(25 - 3 - std::to_string(i).size(), ' '));
            detalhe.replace(108, 2, "06");
            detalhe.replace(173, 2, "01");
            detalhe.replace(295, 6, "020425");
            detalhe.replace(324, 30, "JOAO ANTONIO GONCALVES        ");
            out << detalhe << "\r\n";
        }
        out << '9' << std::string(399, ' ') << "\r\n";
    }

    boleto::TBolCobranca cobranca;
    cobranca.NomeArquivo = arquivo;
    for (auto _ : state) {
        benchmark::DoNotOptimize(cobranca.LerRetorno());
        if (cobranca.Titulos.size() != kRegistros)
            state.SkipWithError("o retorno não trouxe todos os títulos");
    }
    contarRegistros(state);
    std::filesystem::remove(arquivo);
}

BENCHMARK(GerarRemessaCnab400)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LerRetornoCnab400)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
