// Throughput of the CNAB 400 files: a remittance of 100,000 titles written to disk, and a return of
// 100,000 detail records read from disk, each reported as records per second. Before those, the
// return is read once in a fresh process of this program (what a user meets: nothing registered,
// nothing in the processor's caches) and then again here after a first read, and both times are
// printed with their ratio.
//
// varno_cnab_bench [Google Benchmark options]

#include "boleto/cnab/codecs.h"
#include "boleto/engine/banks.h"
#include "boleto/engine/model.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The record count for the remittance, the return file and every check on the titles read.
constexpr int kRegistros = 100'000;

// The process id suffix keeps concurrent runs from sharing a file; the fresh child receives the
// parent's path as an argument.
std::string arquivoTemporario(const char* nome) {
    return (std::filesystem::temp_directory_path() / (std::string(nome) + std::to_string(::getpid())))
        .string();
}

// The number changes seu número, nosso número, the document number and the value: 42 gives 1042
// cents.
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

// Each iteration handles kRegistros records. kIsRate divides the counter by the elapsed time,
// which turns it into records per second.
void contarRegistros(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * kRegistros);
    state.counters["registros_por_segundo"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kRegistros, benchmark::Counter::kIsRate);
}

// The 100,000 titles are built before the loop, so only GerarRemessa is timed. The file is deleted
// after the last iteration.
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

// A return file of kRegistros detail records between its header and trailer.
void writeReturnFile(const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    // Every record is exactly 400 characters. Each replace writes a text as long as the span it
    // overwrites, so the length never changes.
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
        // A number padded with blanks to 25 characters: 42 gives PED42 followed by 25 − 3 − 2 = 20
        // blanks.
        detalhe.replace(37, 25,
                        "PED" + std::to_string(i) + std::string(25 - 3 - std::to_string(i).size(), ' '));
        detalhe.replace(108, 2, "06");
        detalhe.replace(173, 2, "01");
        detalhe.replace(295, 6, "020425");
        detalhe.replace(324, 30, "JOAO ANTONIO GONCALVES        ");
        out << detalhe << "\r\n";
    }
    // The trailer is '9' plus 399 blanks, which is also 400 characters.
    out << '9' << std::string(399, ' ') << "\r\n";
}

// Seconds one read of the return takes, the banks and codecs registered first as a caller of the
// library does on its first use.
double readReturnOnce(const std::string& path) {
    // The clock starts before registration, so a first read pays for it.
    const auto start = std::chrono::steady_clock::now();
    boleto::registerBanks();
    boleto::cnab::registerCodecs();
    boleto::TBolCobranca cobranca;
    cobranca.NomeArquivo = path;
    cobranca.LerRetorno();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A read that returns the wrong number of titles throws instead of printing a time.
    if (cobranca.Titulos.size() != kRegistros)
        throw std::runtime_error("the return file gave " + std::to_string(cobranca.Titulos.size()) +
                                 " titles, not " + std::to_string(kRegistros));
    return seconds;
}

void LerRetornoCnab400(benchmark::State& state) {
    boleto::registerBanks();
    boleto::cnab::registerCodecs();
    const std::string arquivo = arquivoTemporario("varno_bench_retorno_");
    // The file is written once, outside the timing.
    writeReturnFile(arquivo);

    boleto::TBolCobranca cobranca;
    cobranca.NomeArquivo = arquivo;
    for (auto _ : state) {
        benchmark::DoNotOptimize(cobranca.LerRetorno());
        // Any read that leaves other than kRegistros titles marks the benchmark as failed.
        if (cobranca.Titulos.size() != kRegistros)
            state.SkipWithError("o retorno não trouxe todos os títulos");
    }
    contarRegistros(state);
    std::filesystem::remove(arquivo);
}

// Runs this program again with --first-read path and returns the seconds it printed.
double firstReadInFreshProcess(const std::string& path) {
    // The link points to this running program, which the child runs again.
    const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    // The child's standard output goes into this pipe.
    int output[2];
    if (::pipe(output) != 0)
        throw std::runtime_error(std::string("cannot start a fresh process: ") + std::strerror(errno));
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(output[0]);
        ::close(output[1]);
        throw std::runtime_error(std::string("cannot start a fresh process: ") + std::strerror(errno));
    }
    // In the child, standard output becomes the pipe's write end before exec. _exit(127) ends it
    // when exec fails, without running exit handlers that belong to the parent.
    if (child == 0) {
        ::dup2(output[1], STDOUT_FILENO);
        ::close(output[0]);
        ::close(output[1]);
        ::execl(program.c_str(), program.c_str(), "--first-read", path.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(output[1]);
    std::string printed;
    char buffer[64];
    for (ssize_t n; (n = ::read(output[0], buffer, sizeof buffer)) > 0;)
        printed.append(buffer, std::size_t(n));
    ::close(output[0]);
    int status = 0;
    // Fails unless the child exited normally with status 0 and printed something.
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        printed.empty())
        throw std::runtime_error("the read in a fresh process of " + program + " failed");
    // Parses the "%.6f" line that child mode prints.
    return std::stod(printed);
}

// The first read in a fresh process beside the median of five reads here after a first one.
void compareFirstRead() {
    const std::string path = arquivoTemporario("varno_bench_first_read_");
    writeReturnFile(path);
    try {
        // The fresh read comes first. One more read here is discarded as warm-up, and five timed
        // reads follow; after sorting, warm[2] is their median.
        const double first = firstReadInFreshProcess(path);
        readReturnOnce(path);
        std::vector<double> warm;
        for (int i = 0; i < 5; ++i)
            warm.push_back(readReturnOnce(path));
        std::sort(warm.begin(), warm.end());
        std::printf("CNAB 400 return of %d records: first read in a fresh process %.3f s, warm read %.3f s "
                    "(median of 5), ratio %.1f\n",
                    kRegistros, first, warm[2], first / warm[2]);
    } catch (...) {
        // Deletes the file on any failure, then passes the exception on.
        std::filesystem::remove(path);
        throw;
    }
    std::filesystem::remove(path);
}

// Wall time, because both benchmarks spend part of it on file I/O.
BENCHMARK(GerarRemessaCnab400)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LerRetornoCnab400)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    try {
        // Child mode prints only the seconds, which the parent parses.
        if (argc == 3 && std::strcmp(argv[1], "--first-read") == 0) {
            std::printf("%.6f\n", readReturnOnce(argv[2]));
            return 0;
        }
        // Runs before Google Benchmark parses its options; a failure here exits with 1.
        compareFirstRead();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "varno_cnab_bench: %s\n", error.what());
        return 1;
    }
    // Makes the comparison line appear before the benchmark library's report.
    std::fflush(stdout);
    benchmark::Initialize(&argc, argv);
    // Unknown options end the program with 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
