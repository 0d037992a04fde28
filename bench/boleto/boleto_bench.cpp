// Bar codes with digitable lines per second (target: a million in under two seconds) and slips written to
// PDF per second.

#include "boleto/engine/banks.h"
#include "boleto/engine/bar_code.h"
#include "boleto/engine/model.h"

#include <benchmark/benchmark.h>

#include <QFile>

#include <array>
#include <string>

namespace {

// The account and the parties are fixed. The sequence changes the nosso número, the document
// number and the value, so every title's bar code differs: sequence 5 gives 1000005 and 123461
// cents.
boleto::TBolTitulo sampleTitle(const std::string& banco, int sequencia) {
    boleto::TBolTitulo t;
    boleto::TBolContaBancaria& c = t.Cedente.ContaBancaria;
    c.Banco.SetCodigo(banco);
    c.CodigoAgencia = "1234";
    c.DigitoAgencia = "5";
    c.NumeroConta = "12345";
    c.DigitoConta = "6";
    t.Cedente.CodigoCedente = "76543";
    t.Cedente.DigitoCodigoCedente = "8";
    t.Cedente.CodigoConvenio = "123456";
    t.Cedente.Nome = "Distribuidora Varno de Peças Ltda";
    t.Carteira = "09";
    t.NossoNumero = std::to_string(1000000 + sequencia);
    t.NumeroDocumento = "NF-" + std::to_string(sequencia);
    t.DataVencimento = boleto::DateTime::fromDate(2026, 3, 10);
    t.ValorDocumento = boleto::Currency::fromCents(123456 + sequencia);
    t.Sacado.Nome = "Maria da Conceição Souza";
    t.Sacado.NumeroCPFCGC = "12345678909";
    return t;
}

// The 64 titles, spread over 8 bank codes, are built before the loop, so only the bar code and
// digitable line are timed.
void BM_BarCodeWithDigitableLine(benchmark::State& state) {
    boleto::registerBanks();
    const std::array<const char*, 8> bancos = {"001", "104", "237", "341", "033", "748", "756", "021"};
    std::vector<boleto::TBolTitulo> titulos;
    for (int i = 0; i < 64; ++i)
        titulos.push_back(sampleTitle(bancos[i % bancos.size()], i));
    std::size_t i = 0;
    for (auto _ : state) {
        // Cycles through the 64 titles by index.
        boleto::TBolTitulo& t = titulos[i++ % titulos.size()];
        const std::string codigo = t.CodigoBarra();
        std::string linha = boleto::digitableLineOf(codigo);
        // Keeps the compiler from dropping a result that is never used.
        benchmark::DoNotOptimize(linha);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BarCodeWithDigitableLine);

void BM_SlipToPdf(benchmark::State& state) {
    boleto::registerBanks();
    int sequencia = 0;
    for (auto _ : state) {
        // A fresh title each iteration, with its sequence increasing.
        boleto::TBolTitulo t = sampleTitle("341", ++sequencia);
        const std::string caminho = t.GerarPDF("", "A", "");
        // Deleting the file is paused out of the timing, so only GerarPDF is measured.
        state.PauseTiming();
        QFile::remove(QString::fromStdString(caminho));
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
}
// Reported in milliseconds, since one slip takes far longer than one bar code.
BENCHMARK(BM_SlipToPdf)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
