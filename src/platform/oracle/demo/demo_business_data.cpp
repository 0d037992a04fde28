/*
 * Writes the demo's business data into an SQLite database through generateBusinessData, which
 * drives one BusinessDataWriter. It first writes the reference tables: banks, agencies, bank
 * accounts, movement kinds, bank histories, accounting groups and accounts, ledger records, cost
 * objects, company 150 with its grants, suppliers and clients. Only when movements are asked for
 * does it then write a fixed showcase of movements, the pending online-accounting rows, and a
 * random flow of movements until the requested total is reached. Each table is written through an
 * Insert that keeps one prepared statement and binds a row's values by position. The writer hands
 * out consecutive 1-based keys from one counter per table and writes each payment, receipt,
 * credit, cheque or reversal row right after the movement whose key it names. Amounts are kept as
 * integer cents and become decimals only when bound, and every random choice comes from one
 * splitmix64 generator seeded from the options.
 */
#include "platform/oracle/demo/demo_business_data.h"

#include "platform/oracle/administration.h"
#include "platform/oracle/demo/demo_logo.h"
#include "platform/oracle/sqlite_errors.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace oracle::demo {

namespace {

// The data describes the thirteen months up to 31/12/2025 (days since 30/12/1899), a fixed
// date so that the same seed always gives the same database.
constexpr double ReferenceDate = 46022;
// Range of the past that random dates fall in: randomDate subtracts below(395), so a date lands
// from 0 to 394 days before ReferenceDate.
constexpr int HistoryDays = 395;

// splitmix64: small, fast and the same on every platform and library version.
class Random {
public:
    // The whole sequence follows from this one state, so two generators built with the same seed
    // give the same draws in the same order.
    explicit Random(std::uint64_t seed) : m_state(seed) {}

    // Each call advances the state by the fixed odd increment and mixes the result with two
    // xor-shift-multiply rounds. Every draw anywhere in the writer moves this state, so adding,
    // removing or reordering a single call shifts every value drawn after it.
    std::uint64_t next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // 0 <= result < bound
    int below(int bound) { return int(next() % std::uint64_t(bound)); }
    // Always consumes exactly one draw. A chance of 0 is never true and a chance of 100 is always
    // true; percent(3), for example, is true only when the draw is 0, 1 or 2.
    bool percent(int chance) { return below(100) < chance; }
    // Chooses an element with a uniform index from below(N), so N must be nonzero and fit in an
    // int.
    template <class T, std::size_t N> const T& pick(const std::array<T, N>& items) {
        return items[std::size_t(below(int(N)))];
    }

private:
    // Advanced by next on every draw; it is never reset.
    std::uint64_t m_state;
};

// A separate type rather than a bare integer, so that Insert::bind picks the overload that writes
// a decimal amount; a plain std::int64_t would be bound as an integer.
struct Money {
    std::int64_t cents;
};

// A short text formatted into the object itself, so that writing a row allocates nothing.
class Text {
public:
    Text() = default;
    // The format attribute counts the implicit this as argument 1, which is why the format string
    // is argument 2 and the variadic values start at 3. vsnprintf writes at most 119 characters
    // plus the terminator into the inline buffer.
    [[gnu::format(printf, 2, 3)]] explicit Text(const char* format, ...) {
        va_list arguments;
        va_start(arguments, format);
        const int length = std::vsnprintf(m_text.data(), m_text.size(), format, arguments);
        va_end(arguments);
        // vsnprintf returns the length the whole text would have had, so the value is clamped to
        // what fits. A 150-character result keeps m_length at 119, and an encoding error (a
        // negative return) leaves an empty text.
        m_length = length < 0 ? 0 : std::min(length, int(m_text.size()) - 1);
    }
    // The view excludes the terminator, yet data() is still a C string: the buffer starts zeroed
    // and vsnprintf always terminates what it writes. randomCnpj and randomCpf rely on this when
    // they build a std::string from data().
    std::string_view view() const { return {m_text.data(), std::size_t(m_length)}; }

private:
    // Capacity includes the terminator, so a Text holds at most 119 characters; longer output is
    // cut off, not allocated.
    std::array<char, 120> m_text{};
    int m_length = 0;
};

// One prepared INSERT, bound by position in the order of its column list.
class Insert {
public:
    // Builds INSERT INTO "table" (columns) VALUES (?, ...) and prepares it once for all rows. The
    // quotes make a dotted name such as VARNO_FIN.BANCO a single table identifier, not a schema
    // and a table.
    Insert(sqlite3* db, std::string_view table, std::string_view columns) : m_db(db) {
        std::string sql =
            "INSERT INTO \"" + std::string(table) + "\" (" + std::string(columns) + ") VALUES (?";
        // One placeholder more than there are commas, so "A, B, C" gives (?, ?, ?). Column names
        // must therefore contain no commas of their own.
        for (char c : columns)
            if (c == ',')
                sql += ", ?";
        sql += ")";
        // A failed prepare, for example an unknown table or column, throws from the constructor,
        // so no Insert exists without a statement.
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &m_statement, nullptr) != SQLITE_OK)
            throw errorFromSqlite(db);
    }
    // Finalizes the statement prepared in the constructor when the Insert goes out of scope.
    ~Insert() { sqlite3_finalize(m_statement); }
    // Copies are deleted because each copy would finalize the same statement in its destructor.
    Insert(const Insert&) = delete;
    Insert& operator=(const Insert&) = delete;

    // The comma fold runs left to right, so the first value binds placeholder 1, the second
    // placeholder 2, and so on. Callers must pass exactly one value per listed column, in the
    // order of the column list.
    template <class... Values> void row(const Values&... values) {
        int index = 0;
        (bind(++index, values), ...);
        // An INSERT finishes with SQLITE_DONE. Any other result, such as a constraint or a trigger
        // raising an error, resets the statement so the Insert stays usable, then throws with the
        // connection's error.
        if (sqlite3_step(m_statement) != SQLITE_DONE) {
            sqlite3_reset(m_statement);
            throw errorFromSqlite(m_db);
        }
        // The reset lets the next call step the same statement again. Old bindings stay in place
        // until the next row overwrites them.
        sqlite3_reset(m_statement);
    }

private:
    void bind(int index, int value) { sqlite3_bind_int(m_statement, index, value); }
    // Keys and account numbers are 64-bit, so they go through the 64-bit bind.
    void bind(int index, std::int64_t value) { sqlite3_bind_int64(m_statement, index, value); }
    void bind(int index, double value) { sqlite3_bind_double(m_statement, index, value); }
    // Cents become a decimal amount, so 4590 is stored as 45.9.
    void bind(int index, Money value) {
        sqlite3_bind_double(m_statement, index, double(value.cents) / 100.0);
    }
    // Chosen for nullptr, and by the optional overload when an optional is empty.
    void bind(int index, std::nullptr_t) { sqlite3_bind_null(m_statement, index); }
    // A length of -1 makes SQLite read up to the terminator. SQLITE_STATIC copies nothing, which
    // works because row steps the statement before it returns, while the caller's arguments are
    // still alive.
    void bind(int index, const char* value) {
        sqlite3_bind_text(m_statement, index, value, -1, SQLITE_STATIC);
    }
    // Forwards to the string_view overload, so the text is bound with its exact length.
    void bind(int index, const std::string& value) { bind(index, std::string_view(value)); }
    // Binds only the formatted characters, not the rest of the 120-byte buffer.
    void bind(int index, const Text& value) { bind(index, value.view()); }
    void bind(int index, std::string_view value) {
        sqlite3_bind_text(m_statement, index, value.data(), int(value.size()), SQLITE_STATIC);
    }
    // Binds the bytes without copying them; used for the company logo.
    void bind(int index, const std::vector<unsigned char>& value) {
        sqlite3_bind_blob(m_statement, index, value.data(), int(value.size()), SQLITE_STATIC);
    }
    // An empty optional writes NULL; otherwise the contained value goes through its own overload,
    // so optional<Money> is written as a decimal.
    template <class T> void bind(int index, const std::optional<T>& value) {
        if (value)
            bind(index, *value);
        else
            bind(index, nullptr);
    }

    // Kept only so a failed step can report the connection's error.
    sqlite3* m_db;
    // Stays null until the constructor's prepare succeeds.
    sqlite3_stmt* m_statement = nullptr;
};

// ---- Brazilian documents ---------------------------------------------------------------------

// Check digit of a CNPJ over the digits so far: weights 2..9 from the right, repeating.
char cnpjCheckDigit(std::string_view digits) {
    // Weights run 2 to 9 from the rightmost digit and then start again at 2. Over the twelve
    // digits of a CNPJ root and branch they are 2..9, 2..5; over thirteen digits they are 2..9,
    // 2..6.
    int sum = 0, weight = 2;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        sum += (*it - '0') * weight;
        weight = weight == 9 ? 2 : weight + 1;
    }
    const int rest = sum % 11;
    // Remainders 0 and 1 give check digit 0. Any other remainder r gives 11 - r: a remainder of 7
    // yields 4.
    return char('0' + (rest < 2 ? 0 : 11 - rest));
}

// Check digit of a CPF over the digits so far: weights 2, 3, ... from the right.
char cpfCheckDigit(std::string_view digits) {
    // Unlike the CNPJ, the weights keep growing. For "12": 2·2 + 1·3 = 7, 7 % 11 = 7, and 11 − 7
    // gives check digit 4.
    int sum = 0, weight = 2;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it)
        sum += (*it - '0') * weight++;
    const int rest = sum % 11;
    return char('0' + (rest < 2 ? 0 : 11 - rest));
}

// The second check digit is computed over the digits plus the first check digit, so the order of
// the two appends matters. Twelve CNPJ digits become fourteen, and nine CPF digits become eleven.
std::string withCheckDigits(std::string digits, char (*checkDigit)(std::string_view)) {
    digits += checkDigit(digits);
    digits += checkDigit(digits);
    return digits;
}

// A head office's CNPJ: eight digits of the root, branch 0001 and the two check digits.
std::string randomCnpj(Random& random) {
    // The root ranges from 10000000 to 99999998, so it always has eight digits; with "0001" the
    // formatted text has twelve digits before the check digits are added.
    return withCheckDigits(Text("%08d0001", 10000000 + random.below(89999999)).view().data(), cnpjCheckDigit);
}

// Draws a value from 1000000 to 998999999; %09d pads values below 100000000 with leading zeros to
// nine digits.
std::string randomCpf(Random& random) {
    return withCheckDigits(Text("%09d", 1000000 + random.below(998000000)).view().data(), cpfCheckDigit);
}

// ---- Reference data --------------------------------------------------------------------------

struct Bank {
    // Agency::bank refers to this code.
    int code;
    const char* name;
};
// Written as they stand into VARNO_FIN.BANCO.
constexpr std::array<Bank, 6> Banks{{
    {1, "Banco do Brasil S.A."},
    {33, "Banco Santander (Brasil) S.A."},
    {104, "Caixa Econômica Federal"},
    {237, "Banco Bradesco S.A."},
    {341, "Itaú Unibanco S.A."},
    {756, "Banco Cooperativo Sicoob S.A."},
}};

struct Agency {
    // BankAccount::agency refers to this sequence, and bank refers to Bank::code.
    int sequence;
    int bank;
    const char* number;
    const char* name;
};
// Agency numbers are text and may or may not carry a hyphenated check digit.
constexpr std::array<Agency, 8> Agencies{{
    {1, 1, "3064-9", "São Paulo Centro"},
    {2, 1, "1507-0", "Curitiba Batel"},
    {3, 237, "0428-7", "Avenida Paulista"},
    {4, 341, "0912", "Praça da Sé"},
    {5, 104, "2934", "Porto Alegre Centro"},
    {6, 33, "4021", "Campinas Cambuí"},
    {7, 756, "3258-1", "Cascavel"},
    {8, 341, "1570", "Belo Horizonte Savassi"},
}};

// agency refers to Agency::sequence and company to a company code. The sequence is the account's
// key in CONTA_CORRENTE and in every movement.
struct BankAccount {
    int sequence;
    int agency;
    int company;
    std::int64_t number;
    const char* name;
    // Written as "S" or "N". transferPartner never picks an inactive account as a partner, but
    // randomAccount can still draw one by its weight.
    bool active;
    int weight; // share of the generated movements
};
// Company 1 keeps two accounts numbered 45872 at different banks; 104 and 203 are closed;
// company 12 is hidden from the demo user; company 150 has a code wider than two digits.
constexpr std::array<BankAccount, 11> BankAccounts{{
    {101, 1, 1, 45872, "BB Movimento", true, 22},
    {102, 4, 1, 23019, "Itaú Movimento", true, 16},
    {103, 3, 1, 45872, "Bradesco Cobrança", true, 10},
    {104, 5, 1, 7731, "Caixa Conta Antiga", false, 2},
    {201, 3, 2, 61544, "Bradesco Movimento", true, 14},
    {202, 6, 2, 13007, "Santander Folha", true, 8},
    {203, 1, 2, 88120, "BB Aplicação", false, 2},
    {501, 2, 5, 30291, "BB Curitiba", true, 10},
    {502, 7, 5, 5128, "Sicoob Frota", true, 6},
    {1201, 7, 12, 77045, "Sicoob Cooperativa", true, 5},
    {1501, 8, 150, 90416, "Itaú Filial BH", true, 5},
}};

// Consecutive codes 1 to 12. The same values are the keys of MovementKinds and fill
// CODIGO_ESPECIE_MOVIMENTO in movements.
enum Kind {
    DebitKind = 1,
    CreditKind,
    FeeKind,
    DepositKind,
    PaymentKind,
    ReceiptKind,
    TransferOutKind,
    TransferInKind,
    DemonstrativeKind,
    ReversalKind,
    ChequeKind,
    InterestKind
};

// type is written to TIPO as a one-letter text.
struct MovementKind {
    int code;
    const char* name;
    const char* type; // D debit, C credit, M demonstrative
};
constexpr std::array<MovementKind, 12> MovementKinds{{
    {DebitKind, "Débito em conta", "D"},
    {CreditKind, "Crédito em conta", "C"},
    {FeeKind, "Tarifa bancária", "D"},
    {DepositKind, "Depósito", "C"},
    {PaymentKind, "Pagamento de título", "D"},
    {ReceiptKind, "Recebimento de título", "C"},
    {TransferOutKind, "Transferência enviada", "D"},
    {TransferInKind, "Transferência recebida", "C"},
    {DemonstrativeKind, "Lançamento demonstrativo", "M"},
    {ReversalKind, "Estorno de pagamento", "C"},
    {ChequeKind, "Compensação de cheque pré-datado", "C"},
    {InterestKind, "Rendimento de aplicação", "C"},
}};

// Consecutive codes 10 to 24, used as CODIGO_HISTORICO_BANCARIO and as each movement's history.
enum HistoryCode {
    FeeHistory = 10,
    DepositHistory,
    PaymentHistory,
    ReceiptHistory,
    UnidentifiedHistory,
    ChequeHistory,
    ReversalHistory,
    InterestHistory,
    TaxHistory,
    ProjectionHistory,
    TransferHistory,
    AutomaticTransferHistory,
    InvestmentHistory,
    RedemptionHistory,
    DirectDebitHistory
};

struct History {
    int code;
    const char* description;
    // 0/1 flags written as integers. In the table below, TransferHistory alone sets transfer,
    // AutomaticTransferHistory alone sets automaticTransfer, and InvestmentHistory alone sets
    // counterEntry.
    int transfer, automaticTransfer, counterEntry;
};
constexpr std::array<History, 15> Histories{{
    {FeeHistory, "Tarifa de manutenção de conta", 0, 0, 0},
    {DepositHistory, "Depósito em dinheiro", 0, 0, 0},
    {PaymentHistory, "Pagamento de título", 0, 0, 0},
    {ReceiptHistory, "Recebimento de título", 0, 0, 0},
    {UnidentifiedHistory, "Crédito não identificado", 0, 0, 0},
    {ChequeHistory, "Liquidação de cheque pré-datado", 0, 0, 0},
    {ReversalHistory, "Estorno de pagamento", 0, 0, 0},
    {InterestHistory, "Rendimento de aplicação financeira", 0, 0, 0},
    {TaxHistory, "IOF sobre operação", 0, 0, 0},
    {ProjectionHistory, "Previsão de saldo (demonstrativo)", 0, 0, 0},
    {TransferHistory, "Transferência entre contas", 1, 0, 0},
    {AutomaticTransferHistory, "Transferência automática de saldo", 0, 1, 0},
    {InvestmentHistory, "Aplicação automática", 0, 0, 1},
    {RedemptionHistory, "Resgate de aplicação", 0, 0, 0},
    {DirectDebitHistory, "Débito automático", 0, 0, 0},
}};

// Codes 1 to 8. The first digit of an accounting account's code matches its group.
struct Group {
    int code;
    const char* description;
};
constexpr std::array<Group, 8> Groups{{
    {1, "Receitas Operacionais"},
    {2, "Receitas Financeiras"},
    {3, "Despesas Administrativas"},
    {4, "Despesas com Pessoal"},
    {5, "Despesas Financeiras"},
    {6, "Custos de Produção"},
    {7, "Impostos e Contribuições"},
    {8, "Investimentos"},
}};

// An empty group is written as NULL. active and financial are 0/1 integers.
struct AccountingAccount {
    int code;
    const char* description;
    std::optional<int> group;
    int active;
    int financial;
};
// 1103 and 3105 are inactive, 4103 and 6103 are not financial, and 9901 has no group.
constexpr std::array<AccountingAccount, 26> AccountingAccounts{{
    {1101, "Venda de mercadorias", 1, 1, 1},
    {1102, "Prestação de serviços", 1, 1, 1},
    {1103, "Venda de sucata", 1, 0, 1},
    {2101, "Juros e multas recebidos", 2, 1, 1},
    {2102, "Descontos obtidos", 2, 1, 1},
    {2103, "Rendimento de aplicações", 2, 1, 1},
    {3101, "Aluguel", 3, 1, 1},
    {3102, "Energia elétrica", 3, 1, 1},
    {3103, "Material de escritório", 3, 1, 1},
    {3104, "Telefonia e internet", 3, 1, 1},
    {3105, "Serviços de limpeza", 3, 0, 1},
    {4101, "Salários", 4, 1, 1},
    {4102, "Vale-transporte", 4, 1, 1},
    {4103, "Provisão de férias", 4, 1, 0},
    {5101, "Tarifas bancárias", 5, 1, 1},
    {5102, "Juros pagos", 5, 1, 1},
    {5103, "Multas pagas", 5, 1, 1},
    {5104, "Descontos concedidos", 5, 1, 1},
    {5105, "IOF", 5, 1, 1},
    {6101, "Matéria-prima", 6, 1, 1},
    {6102, "Manutenção de máquinas", 6, 1, 1},
    {6103, "Depreciação", 6, 1, 0},
    {7101, "ICMS a recolher", 7, 1, 1},
    {7102, "PIS e COFINS", 7, 1, 1},
    {8101, "Aquisição de veículos", 8, 1, 1},
    {9901, "Ajustes de conciliação", std::nullopt, 1, 1},
}};

// Accounting records that additions and discounts are posted to, and the account each maps to.
enum LedgerCode {
    // Each code divided by 100 gives the accounting account it posts to: InterestPaid 510201 maps
    // to 5102, and RebateObtained 210202 maps to 2102. Additions and discounts store these codes
    // as their accounts.
    InterestPaid = 510201,
    FinePaid = 510301,
    DiscountObtained = 210201,
    RebateObtained = 210202,
    InterestReceived = 210101,
    FineReceived = 210102,
    DiscountGranted = 510401,
    RebateGranted = 510402
};
struct Ledger {
    int code;
    int account;
    const char* description;
};
constexpr std::array<Ledger, 8> Ledgers{{
    {InterestPaid, 5102, "Juros pagos a fornecedores"},
    {FinePaid, 5103, "Multas pagas a fornecedores"},
    {DiscountObtained, 2102, "Descontos obtidos de fornecedores"},
    {RebateObtained, 2102, "Abatimentos obtidos"},
    {InterestReceived, 2101, "Juros recebidos de clientes"},
    {FineReceived, 2101, "Multas recebidas de clientes"},
    {DiscountGranted, 5104, "Descontos concedidos a clientes"},
    {RebateGranted, 5104, "Abatimentos concedidos"},
}};

// active is 0 or 1. Code 0 stands for the general object, which is a real row, not an absent one.
struct CostObject {
    int code;
    const char* description;
    int active;
};
// 50 and 60 are inactive; randomPayable still assigns 50 to some cost items, and the showcase uses
// it on one movement.
constexpr std::array<CostObject, 7> CostObjects{{
    {0, "Geral (sem rateio)", 1},
    {10, "Administração", 1},
    {20, "Comercial", 1},
    {30, "Produção", 1},
    {40, "Logística", 1},
    {50, "Obra Filial Curitiba", 0},
    {60, "Projeto Exportação", 0},
}};

// Pool of accounts for random cost items and for demonstrative movements.
constexpr std::array<int, 9> ExpenseAccounts{3101, 3102, 3103, 3104, 4101, 4102, 6101, 6102, 7101};
// Seven entries with two empty ones, so a pick gives no cost object two times in seven and the
// general object 0 one time in seven.
constexpr std::array<std::optional<int>, 7> MovementCostObjects{10,           20,           30, 40,
                                                                std::nullopt, std::nullopt, 0};

// Twelve trades over ten rounds give the 120 suppliers.
constexpr std::array<const char*, 12> SupplierTrades{
    "Distribuidora", "Comercial",  "Indústria", "Transportadora", "Papelaria",           "Auto Peças",
    "Construtora",   "Laticínios", "Gráfica",   "Madeireira",     "Materiais Elétricos", "Embalagens"};
// Shared by supplier and shop names. Twelve places are enough for ten supplier rounds and eleven
// shop rounds without repeating a place within a trade or kind.
constexpr std::array<const char*, 12> Places{"Santa Luzia",    "Boa Vista",    "Nossa Senhora Aparecida",
                                             "Paulista",       "Mineira",      "do Vale",
                                             "Estrela do Sul", "Progresso",    "São Jorge",
                                             "Ipiranga",       "Bandeirantes", "Horizonte"};
constexpr std::array<const char*, 6> ShopKinds{"Mercado",     "Supermercado", "Padaria",
                                               "Restaurante", "Farmácia",     "Loja de Conveniência"};
// Drawn at random, so the suffix takes no part in keeping names distinct.
constexpr std::array<const char*, 5> CompanySuffixes{"Ltda", "S/A", "ME", "Eireli", "Ltda - EPP"};
// Sixteen first names over thirteen rounds cover the 200 client indices.
constexpr std::array<const char*, 16> FirstNames{
    "Ana",   "João",   "Maria",    "José",   "Francisco", "Antônio", "Luíza",    "Paulo",
    "Carla", "Sérgio", "Fernanda", "Márcio", "Juliana",   "Rafael",  "Patrícia", "Gustavo"};
constexpr std::array<const char*, 16> Surnames{
    "Silva", "Souza",  "Oliveira",  "Pereira", "Costa",    "Rodrigues", "Almeida", "Nascimento",
    "Lima",  "Araújo", "Gonçalves", "Ribeiro", "Carvalho", "Gomes",     "Martins", "Conceição"};

// Supplier codes run 1 to 120, and randomSupplier draws within that range.
constexpr std::size_t Suppliers = 120;
// Client codes run 1 to 200, and randomClient draws within that range.
constexpr std::size_t Clients = 200;

// ---- Movements -------------------------------------------------------------------------------

struct Movement {
    // Points into BankAccounts; movement() takes both the account sequence and the company from
    // it.
    const BankAccount* account;
    // Written as a one-character text, such as 'P' for payments, 'R' for receipts and 'E' for the
    // reversing movement.
    char origin;
    int history;
    // Empty writes NULL. The view must stay valid until movement() returns.
    std::optional<std::string_view> complement;
    int kind;
    // Held inline, so each movement carries its own formatted document number.
    Text document;
    // Days in the ReferenceDate scale; a fractional part is the time of day, so 0.5 is noon.
    double date;
    std::optional<int> accountingAccount;
    Money amount;
    std::optional<int> costObject;
    // Key of the paired movement, each side naming the other. Empty for movements without a pair.
    std::optional<std::int64_t> counterEntry;
};

// A cost item of a payable: its accounting account, cost object and share of the value.
struct CostItem {
    // An account of 0 appears only in unused slots of randomPayable's array, which never reach
    // payable.
    int account = 0;
    std::optional<int> costObject;
    // A relative weight, not a percentage: shares 1, 1, 1 split a value in thirds.
    int share = 1;
};

// cents of 0 means the addition is absent.
struct Addition {
    std::int64_t cents = 0;
    int ledger = 0;
    // amount() and account() are empty together, so a zero addition writes NULL to both its value
    // column and its account column, never an account code without an amount.
    std::optional<Money> amount() const { return cents ? std::optional<Money>(Money{cents}) : std::nullopt; }
    std::optional<int> account() const { return cents ? std::optional<int>(ledger) : std::nullopt; }
};

// Additions and discounts of one payment or receipt.
struct Adjustments {
    Addition addition1, addition2, discount1, discount2;
    // Additions raise and discounts lower the gross value. With a gross of 50000, additions of
    // 1250 and 1000 and discounts of 500 and 250, the net is 51500. The movement amount is this
    // net value.
    std::int64_t net(std::int64_t gross) const {
        return gross + addition1.cents + addition2.cents - discount1.cents - discount2.cents;
    }
};

// A linear search over the eleven accounts. An unknown sequence throws, which can only come from a
// wrong literal in this code.
const BankAccount& bankAccount(int sequence) {
    for (const BankAccount& account : BankAccounts)
        if (account.sequence == sequence)
            return account;
    throw std::logic_error("unknown demo bank account");
}

// Holds one prepared Insert per movement-related table and one key counter per table, so keys stay
// consecutive across the showcase and the random flow.
class BusinessDataWriter {
public:
    // Mixes the seed into a fixed constant so that nearby seeds start far apart. Members are built
    // in declaration order, so m_db is set before the Inserts below prepare their statements; all
    // their tables must already exist when the writer is constructed.
    BusinessDataWriter(sqlite3* db, std::uint32_t seed)
        : m_db(db), m_random(0x5641524E4FULL ^ (std::uint64_t(seed) << 20)) {
        // With the current table the weights add up to 100, so each account's weight is its share
        // in percent.
        for (const BankAccount& account : BankAccounts)
            m_totalWeight += account.weight;
    }

    void writeReferenceData();
    void writeShowcase();
    void writeOnlineAccountingPending();
    void writeRandomMovements(std::int64_t count);
    // Every movement key comes from m_nextMovement, so this is the number of movements written so
    // far; after the showcase it is 33.
    std::int64_t movementsWritten() const { return m_nextMovement - 1; }

private:
    void writeCompany150();
    void writeParties();
    std::vector<std::string> headOfficeUsers();

    std::int64_t movement(const Movement& m);
    std::int64_t payable(int company, std::optional<int> supplier, std::int64_t valueCents,
                         std::span<const CostItem> items, double due);
    std::int64_t randomPayable(int company, std::int64_t valueCents, double due);
    void payment(std::int64_t movementKey, std::int64_t payableKey, std::int64_t grossCents,
                 const Adjustments& a);
    std::int64_t receivable(int company, std::optional<int> client, int account, std::int64_t valueCents,
                            double due);
    void receipt(std::int64_t movementKey, std::int64_t receivableKey, std::int64_t grossCents,
                 const Adjustments& a);
    void unidentifiedCredit(std::int64_t movementKey, std::optional<int> client);
    void chequeLiquidation(std::int64_t movementKey, int company, std::optional<int> client,
                           std::int64_t valueCents, std::int64_t netCents, double due);
    std::int64_t reversal(std::int64_t reversedMovement, std::optional<std::int64_t> generatedMovement,
                          double date);
    void reversalTitle(std::int64_t reversalKey, std::int64_t payableKey, std::int64_t grossCents);

    // Random pieces of the steady flow of movements.
    const BankAccount& randomAccount();
    const BankAccount* transferPartner(const BankAccount& account);
    double randomDate();
    std::int64_t randomCents();
    std::optional<int> randomSupplier();
    std::optional<int> randomClient();
    Adjustments randomPaymentAdjustments(std::int64_t grossCents);
    Adjustments randomReceiptAdjustments(std::int64_t grossCents);
    int writeRandomFlow(std::int64_t remaining);
    void randomBankMovement();
    void randomPayment();
    void randomReceipt();
    void randomUnidentifiedCredit();
    void randomCheque();
    int randomTransfer();
    int randomReversal();
    void randomDemonstrative();

    sqlite3* m_db;
    Random m_random;
    // Upper bound of randomAccount's draw.
    int m_totalWeight = 0;
    // The next key of each table. Each starts at 1 and is post-incremented as a row is written, so
    // a key is known only once its row is written, except where code reads m_nextMovement ahead to
    // pair movements.
    std::int64_t m_nextMovement = 1, m_nextPayable = 1, m_nextCostItem = 1, m_nextPayment = 1,
                 m_nextReceivable = 1, m_nextReceipt = 1, m_nextCredit = 1, m_nextCheque = 1,
                 m_nextChequeMovement = 1, m_nextReversal = 1, m_nextReversalTitle = 1;

    // The column order matches the argument order in movement().
    Insert m_movements{
        m_db, "VARNO_FIN.MOVIMENTO_BANCARIO",
        "SEQUENCIAL_MOVIMENTO_BANCARIO, SEQUENCIAL_CONTA_CORRENTE, CODIGO_EMPRESA, ORIGEM, "
        "CODIGO_HISTORICO, COMPLEMENTO, CODIGO_ESPECIE_MOVIMENTO, DOCUMENTO, DATA, CODIGO_EMPENHO, "
        "VALOR, CODIGO_OBJETO_CUSTO, ID_MOVIMENTO_CONTRAPARTIDA"};
    // Written by payable(); its cost items go to m_costItems right after it.
    Insert m_payables{
        m_db, "VARNO_FIN.TITULO_PAGAR",
        "SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, CODIGO_FORNECEDOR, NUMERO_TITULO, OBSERVACAO, "
        "VALOR, DATA_VENCIMENTO"};
    Insert m_costItems{m_db, "VARNO_FIN.CUSTO_TITULO_PAGAR",
                       "SEQUENCIAL_CUSTO_TITULO_PAGAR, SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPENHO, "
                       "CODIGO_OBJETO_CUSTO, VALOR"};
    // Payments and receipts share one layout: the gross value, two additions, two discounts, then
    // the four accounts of those adjustments.
    Insert m_payments{m_db, "VARNO_FIN.PAGAMENTO_TITULO",
                      "SEQUENCIAL_PAGAMENTO_TITULO, SEQUENCIAL_MOVIMENTO_BANCARIO, SEQUENCIAL_TITULO_PAGAR, "
                      "VALOR_BRUTO, ACRESCIMO1, ACRESCIMO2, DESCONTO1, DESCONTO2, CONTA_ACRESCIMO1, "
                      "CONTA_ACRESCIMO2, CONTA_DESCONTO1, CONTA_DESCONTO2"};
    Insert m_receivables{m_db, "VARNO_FIN.TITULO_RECEBER",
                         "SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, CODIGO_CLIENTE, NUMERO_TITULO, "
                         "CODIGO_EMPENHO, VALOR, DATA_VENCIMENTO"};
    Insert m_receipts{
        m_db, "VARNO_FIN.RECEBIMENTO_TITULO",
        "SEQUENCIAL_RECEBIMENTO_TITULO, SEQUENCIAL_MOVIMENTO_BANCARIO, SEQUENCIAL_TITULO_RECEBER, "
        "VALOR_BRUTO, ACRESCIMO1, ACRESCIMO2, DESCONTO1, DESCONTO2, CONTA_ACRESCIMO1, "
        "CONTA_ACRESCIMO2, CONTA_DESCONTO1, CONTA_DESCONTO2"};
    // Links a credit movement to a client, or to NULL when the client is unknown.
    Insert m_credits{m_db, "VARNO_FIN.CREDITO_INDEFINIDO",
                     "SEQUENCIAL_CREDITO_INDEFINIDO, SEQUENCIAL_MOVIMENTO_BANCARIO, CODIGO_CLIENTE"};
    Insert m_cheques{
        m_db, "VARNO_FIN.CHEQUE_PRE",
        "SEQUENCIAL_CHEQUE_PRE, CODIGO_EMPRESA, CODIGO_CLIENTE, CODIGO_EMPENHO, NUMERO_CHEQUE, VALOR, "
        "DATA_VENCIMENTO"};
    Insert m_chequeMovements{m_db, "VARNO_FIN.MOVIMENTO_CHEQUE_PRE",
                             "SEQUENCIAL_MOVIMENTO_CHEQUE_PRE, SEQUENCIAL_MOVIMENTO_BANCARIO, "
                             "SEQUENCIAL_CHEQUE_PRE, VALOR_LIQUIDO"};
    // ID_MOVIMENTO_GERADO is NULL for a reversal without a generated movement.
    Insert m_reversals{m_db, "VARNO_FIN.ESTORNO_PAGAMENTO",
                       "ID_ESTORNO_PAGAMENTO, ID_MOVIMENTO_ESTORNADO, ID_MOVIMENTO_GERADO, DATA"};
    Insert m_reversalTitles{
        m_db, "VARNO_FIN.ESTORNO_PAGAMENTO_TITULO",
        "ID_ESTORNO_PAGAMENTO_TITULO, ID_ESTORNO_PAGAMENTO, SEQUENCIAL_TITULO_PAGAR, VALOR_BRUTO"};
};

// Parents are written before the rows that name them: banks before agencies, agencies before
// accounts, groups before accounting accounts, and accounting accounts before the ledgers that map
// to them.
void BusinessDataWriter::writeReferenceData() {
    // Runs first, before any other reference table. headOfficeUsers reads the USUARIO_EMPRESA
    // grants of company 1, which must already be there.
    writeCompany150();
    // Each local Insert finalizes its statement when the function returns.
    Insert banks(m_db, "VARNO_FIN.BANCO", "CODIGO_BANCO, NOME");
    for (const Bank& bank : Banks)
        banks.row(bank.code, bank.name);
    Insert agencies(m_db, "VARNO_FIN.AGENCIA", "SEQUENCIAL_AGENCIA, CODIGO_BANCO, NUMERO_AGENCIA, NOME");
    for (const Agency& agency : Agencies)
        agencies.row(agency.sequence, agency.bank, agency.number, agency.name);
    Insert accounts(
        m_db, "VARNO_FIN.CONTA_CORRENTE",
        "SEQUENCIAL_CONTA_CORRENTE, SEQUENCIAL_AGENCIA, CODIGO_EMPRESA, NUMERO_CONTA, NOME, ATIVA");
    // The active flag becomes "S" or "N".
    for (const BankAccount& account : BankAccounts)
        accounts.row(account.sequence, account.agency, account.company, account.number, account.name,
                     account.active ? "S" : "N");
    Insert kinds(m_db, "VARNO_FIN.ESPECIE_MOVIMENTO", "CODIGO_ESPECIE_MOVIMENTO, DESCRICAO, TIPO");
    for (const MovementKind& kind : MovementKinds)
        kinds.row(kind.code, kind.name, kind.type);
    Insert histories(m_db, "VARNO_FIN.HISTORICO_BANCARIO",
                     "CODIGO_HISTORICO_BANCARIO, DESCRICAO, TRANSFERENCIA, TRANSFERENCIA_AUTOMATICA, "
                     "GERA_MOVIMENTO_CONTRAPARTIDA");
    for (const History& history : Histories)
        histories.row(history.code, history.description, history.transfer, history.automaticTransfer,
                      history.counterEntry);
    Insert groups(m_db, "VARNO_GER.GRUPO_EMPENHO", "CODIGO_GRUPO_EMPENHO, DESCRICAO");
    for (const Group& group : Groups)
        groups.row(group.code, group.description);
    Insert accountingAccounts(
        m_db, "VARNO_GER.EMPENHO",
        "CODIGO_EMPENHO, DESCRICAO, CODIGO_GRUPO_EMPENHO, ATIVO, TIPO_EMPENHO_FINANCEIRO");
    // An empty group is written as NULL, for 9901.
    for (const AccountingAccount& account : AccountingAccounts)
        accountingAccounts.row(account.code, account.description, account.group, account.active,
                               account.financial);
    Insert ledgers(m_db, "VARNO_FIS.CONTA_CONTABIL", "CODIGO_CONTA_CONTABIL, CONTA, DESCRICAO");
    for (const Ledger& ledger : Ledgers)
        ledgers.row(ledger.code, ledger.account, ledger.description);
    Insert costObjects(m_db, "VARNO_GER.OBJETO_CUSTO", "CODIGO_OBJETO_CUSTO, DESCRICAO, ATIVO");
    for (const CostObject& costObject : CostObjects)
        costObjects.row(costObject.code, costObject.description, costObject.active);
    // Runs last because it draws from m_random: moving it would change every name, CNPJ and CPF a
    // given seed produces.
    writeParties();
}

// A branch whose code does not fit the two digits of the company list, visible to whoever may
// see the head office.
void BusinessDataWriter::writeCompany150() {
    constexpr int Code = 150;
    // The logo's bytes are bound without copying; they live until the end of the function.
    const std::vector<unsigned char> logo = companyLogoBitmap(Code);
    // A fixed root and branch, so company 150's CNPJ does not depend on the seed.
    const std::string cnpj = withCheckDigits("203040500001", cnpjCheckDigit);
    // A temporary Insert: it prepares, writes the one row and finalizes within this statement.
    Insert(m_db, "VARNO_FIS.EMPRESA", "CODIGO_EMPRESA, RAZAO_SOCIAL, NOME_FANTASIA, CNPJ, LOGOTIPO")
        .row(Code, "Varno Distribuidora de Alimentos e Bebidas Horizonte Ltda", "Varno BH", cnpj, logo);

    // Every user who may see company 1 is granted company 150 as well.
    for (const std::string& user : headOfficeUsers())
        administration::grantCompany(m_db, user, Code);
}

// Reads each distinct user with a grant for company 1 and returns them in the order the query
// yields. If there are none, the list is empty and callers write nothing for users.
std::vector<std::string> BusinessDataWriter::headOfficeUsers() {
    std::vector<std::string> users;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_db,
                           "SELECT DISTINCT USUARIO FROM \"VARNO.USUARIO_EMPRESA\" WHERE CODIGO_EMPRESA = 1",
                           -1, &statement, nullptr) != SQLITE_OK)
        throw errorFromSqlite(m_db);
    // Reads rows until the step stops returning SQLITE_ROW.
    while (sqlite3_step(statement) == SQLITE_ROW)
        users.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    // Finalized here, since the statement is not wrapped in an Insert.
    sqlite3_finalize(statement);
    return users;
}

// Documents of the showcase that the online accounting cannot post, pending for whoever may see the
// head office: scheduling the online accounting then makes the session's next business statement fail.
void BusinessDataWriter::writeOnlineAccountingPending() {
    // One pending document: its company, date, key, kind, document number and error description.
    struct Pending {
        int company;
        double date;
        const char* key;
        const char* kind;
        const char* document;
        const char* description;
    };
    // Dated 16, 17 and 18 December 2025, from day − 15 to day − 13 on the showcase scale.
    static constexpr Pending Documents[]{
        {1, ReferenceDate - 15, "1", "PAGAR", "RATEIO-50-30-20",
         "Conta contábil 6101 do rateio sem objeto de custo obrigatório."},
        {1, ReferenceDate - 14, "118", "RECEBER", "DUP-2025/118",
         "Histórico bancário de recebimento sem conta contábil de contrapartida."},
        {2, ReferenceDate - 13, "3", "BANCARIO", "PAG-EMP2",
         "Lançamento sem evento de contabilização: o histórico bancário de tarifa de manutenção de conta "
         "não tem evento de contabilização online cadastrado para a empresa 2, e a conta corrente do Banco "
         "do "
         "Brasil usada no lançamento não tem conta contábil associada no cadastro de contas correntes. "
         "Cadastre "
         "o evento, associe a conta contábil à conta corrente e contabilize o período novamente."},
    };
    // Rows are keyed by user, so each user sees their own list.
    Insert pending(m_db, "VARNO_FIS.CTB_ONLINE_PENDENCIA",
                   "USUARIO, CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO");
    // Each head-office user gets all three documents. With no such users, nothing is written.
    for (const std::string& user : headOfficeUsers()) {
        for (const Pending& document : Documents)
            pending.row(user, document.company, document.date, document.key, document.kind, document.document,
                        document.description);
    }
}

// Names are combinations that never repeat: each trade (or first name) walks the places (or
// surnames) with its own offset.
void BusinessDataWriter::writeParties() {
    // Codes run 1 to 120 in index order; the CNPJ comes from the shared generator.
    Insert suppliers(m_db, "VARNO_MAT.FORNECEDOR", "CODIGO_FORNECEDOR, RAZAO_SOCIAL, CNPJ");
    for (std::size_t index = 0; index < Suppliers; ++index) {
        // Index 13 gives trade 1 (Comercial) in round 1, and place (1 + 5·1) % 12 = 6, Estrela do
        // Sul. Within one trade the ten rounds land on ten distinct places.
        const std::size_t trade = index % SupplierTrades.size(), round = index / SupplierTrades.size();
        const Text name("%s %s %s", SupplierTrades[trade], Places[(round + 5 * trade) % Places.size()],
                        m_random.pick(CompanySuffixes));
        // The suffix is drawn before the CNPJ, because they come from separate statements;
        // swapping them would change both for a given seed.
        suppliers.row(int(index + 1), name, randomCnpj(m_random));
    }
    // Clients: people with a CPF and, every third one, shops with a CNPJ.
    Insert clients(m_db, "VARNO_FIN.CLIENTE", "CODIGO_CLIENTE, RAZAO_SOCIAL, CNPJ_CPF");
    // Codes run 1 to 200 in index order.
    for (std::size_t index = 0; index < Clients; ++index) {
        // Indices 2, 5, 8, … up to 197 are shops: 66 shops and 134 people.
        if (index % 3 == 2) {
            // shop runs 0 to 65. For one kind the round runs 0 to 10, and because 7 shares no
            // factor with 12, round·7 % 12 gives eleven distinct places.
            const std::size_t shop = index / 3, kind = shop % ShopKinds.size(),
                              round = shop / ShopKinds.size();
            const Text name("%s %s %s", ShopKinds[kind], Places[(round * 7 + kind) % Places.size()],
                            m_random.pick(CompanySuffixes));
            clients.row(int(index + 1), name, randomCnpj(m_random));
        } else {
            // Index 1 gives João, round 0, surname (0 + 3) % 16 = 3, Pereira. The (first name,
            // round) pair is unique per index, so the first surname never repeats within a first
            // name.
            const std::size_t first = index % FirstNames.size(), round = index / FirstNames.size();
            const std::size_t surname = (round + 3 * first) % Surnames.size();
            const Text name("%s %s %s", FirstNames[first], Surnames[surname],
                            Surnames[(surname + 1 + first % 15) % Surnames.size()]);
            clients.row(int(index + 1), name, randomCpf(m_random));
        }
    }
}

// Takes the next key, writes the row and returns the key, so callers can link rows to the movement
// they just wrote. Keys are consecutive, and the pairing code relies on that.
std::int64_t BusinessDataWriter::movement(const Movement& m) {
    const std::int64_t key = m_nextMovement++;
    // The origin character becomes a one-character text through a view of the field, which lives
    // until the row is written.
    m_movements.row(key, m.account->sequence, m.account->company, std::string_view(&m.origin, 1), m.history,
                    m.complement, m.kind, m.document, m.date, m.accountingAccount, m.amount, m.costObject,
                    m.counterEntry);
    return key;
}

std::int64_t BusinessDataWriter::payable(int company, std::optional<int> supplier, std::int64_t valueCents,
                                         std::span<const CostItem> items, double due) {
    // The number and observation derive from the key: key 1 gives "NF-100001" and "NF 100001 -
    // parcela 1/1".
    const std::int64_t key = m_nextPayable++;
    m_payables.row(key, company, supplier, Text("NF-%06lld", static_cast<long long>(100000 + key)),
                   Text("NF %lld - parcela 1/1", static_cast<long long>(100000 + key)), Money{valueCents},
                   due);
    // The items share the payable's value in their proportions; the last takes the rest.
    int totalShares = 0;
    // An empty span leaves totalShares at 0, but the split loop below then never runs, so there is
    // no division by zero.
    for (const CostItem& item : items)
        totalShares += item.share;
    // What remains to share. The last item takes it all, so the items always add up exactly to the
    // payable's value.
    std::int64_t left = valueCents;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // 10000 with shares 50, 30 and 20 gives 5000, 3000 and the remaining 2000. 1000 with
        // shares 1, 1 and 1 gives 333, 333 and the remaining 334, because integer division
        // truncates.
        const std::int64_t cents = i + 1 == items.size() ? left : valueCents * items[i].share / totalShares;
        left -= cents;
        m_costItems.row(m_nextCostItem++, key, items[i].account, items[i].costObject, Money{cents});
    }
    return key;
}

// A payable of the given value with zero to three random cost items and a random supplier.
std::int64_t BusinessDataWriter::randomPayable(int company, std::int64_t valueCents, double due) {
    // A pick gives no items one time in ten, one item four times in ten, two items three times in
    // ten and three items two times in ten.
    static constexpr std::array<int, 10> ItemCounts{0, 1, 1, 1, 1, 2, 2, 2, 3, 3};
    const int count = m_random.pick(ItemCounts);
    std::array<CostItem, 3> items;
    for (int i = 0; i < count; ++i) {
        std::optional<int> costObject = m_random.pick(MovementCostObjects);
        // In 3 % of items the cost object becomes 50, which is inactive in CostObjects.
        if (m_random.percent(3))
            costObject = 50; // an object closed since
        // Braced initializers evaluate left to right, so the account draw always comes before the
        // share draw. The share is 1 to 9.
        items[std::size_t(i)] = {m_random.pick(ExpenseAccounts), costObject, 1 + m_random.below(9)};
    }
    // Only the first count slots are passed; the rest of the array is never read.
    return payable(company, randomSupplier(), valueCents, std::span(items.data(), std::size_t(count)), due);
}

void BusinessDataWriter::payment(std::int64_t movementKey, std::int64_t payableKey, std::int64_t grossCents,
                                 const Adjustments& a) {
    // Each addition or discount writes both its amount and its ledger code, or NULL for both when
    // it is zero.
    m_payments.row(m_nextPayment++, movementKey, payableKey, Money{grossCents}, a.addition1.amount(),
                   a.addition2.amount(), a.discount1.amount(), a.discount2.amount(), a.addition1.account(),
                   a.addition2.account(), a.discount1.account(), a.discount2.account());
}

std::int64_t BusinessDataWriter::receivable(int company, std::optional<int> client, int account,
                                            std::int64_t valueCents, double due) {
    const std::int64_t key = m_nextReceivable++;
    // The number derives from the key, so receivable 1 is "DUP-000001/1". account is the revenue
    // accounting account, 1101, 1102 or 1103.
    m_receivables.row(key, company, client, Text("DUP-%06lld/1", static_cast<long long>(key)), account,
                      Money{valueCents}, due);
    return key;
}

void BusinessDataWriter::receipt(std::int64_t movementKey, std::int64_t receivableKey,
                                 std::int64_t grossCents, const Adjustments& a) {
    m_receipts.row(m_nextReceipt++, movementKey, receivableKey, Money{grossCents}, a.addition1.amount(),
                   a.addition2.amount(), a.discount1.amount(), a.discount2.amount(), a.addition1.account(),
                   a.addition2.account(), a.discount1.account(), a.discount2.account());
}

void BusinessDataWriter::unidentifiedCredit(std::int64_t movementKey, std::optional<int> client) {
    // An empty client writes NULL.
    m_credits.row(m_nextCredit++, movementKey, client);
}

void BusinessDataWriter::chequeLiquidation(std::int64_t movementKey, int company, std::optional<int> client,
                                           std::int64_t valueCents, std::int64_t netCents, double due) {
    // Every cheque is booked to accounting account 1101 and numbered from its key, so cheque 1 is
    // "CH 000001".
    const std::int64_t cheque = m_nextCheque++;
    m_cheques.row(cheque, company, client, 1101, Text("CH %06lld", static_cast<long long>(cheque)),
                  Money{valueCents}, due);
    // Links the movement to the cheque with the net value; the cheque row keeps the face value,
    // and the difference is the fee.
    m_chequeMovements.row(m_nextChequeMovement++, movementKey, cheque, Money{netCents});
}

std::int64_t BusinessDataWriter::reversal(std::int64_t reversedMovement,
                                          std::optional<std::int64_t> generatedMovement, double date) {
    // Returns the key so reversalTitle can name it.
    const std::int64_t key = m_nextReversal++;
    m_reversals.row(key, reversedMovement, generatedMovement, date);
    return key;
}

void BusinessDataWriter::reversalTitle(std::int64_t reversalKey, std::int64_t payableKey,
                                       std::int64_t grossCents) {
    // Names the reversed payable and the gross value that returns to it.
    m_reversalTitles.row(m_nextReversalTitle++, reversalKey, payableKey, Money{grossCents});
}

// Fixed movements, one or more for each case the report must show, in December 2025 and a
// few days into January 2026 (after the usual cut-off).
void BusinessDataWriter::writeShowcase() {
    // The fixed accounts of the showcase, looked up by sequence.
    const BankAccount& bb = bankAccount(101);
    const BankAccount& itau = bankAccount(102);
    const BankAccount& bradesco = bankAccount(103);
    const BankAccount& closed = bankAccount(104);
    const BankAccount& otherCompany = bankAccount(201);
    // Payables and receivables fall due on this day; their movements fall on day + 1 to day + 14.
    const double day = ReferenceDate - 15; // 16/12/2025
    // A manual movement with origin 'B', a fixed complement, cost object 10 and no counter-entry.
    // It returns the movement key so callers can link rows to it.
    const auto plain = [&](const BankAccount& account, int kind, int history,
                           std::optional<int> accountingAccount, std::int64_t cents, double date,
                           const char* document) {
        return movement({&account, 'B', history, "Lançamento manual", kind, Text("%s", document), date,
                         accountingAccount, Money{cents}, 10, std::nullopt});
    };

    // A payment of 10,00 on a payable of 100,00 whose cost items hold 50, 30 and 20.
    static constexpr CostItem FiftyThirtyTwenty[]{{3101, 10, 50}, {3103, 20, 30}, {6101, 30, 20}};
    // The first payable, so it takes key 1.
    const std::int64_t split = payable(1, 1, 10000, FiftyThirtyTwenty, day);
    payment(movement({&bb, 'P', PaymentHistory, std::nullopt, PaymentKind, Text("RATEIO-50-30-20"), day,
                      std::nullopt, Money{1000}, std::nullopt, std::nullopt}),
            split, 1000, {});
    // A payable of company 2 paid from company 1's account, with both additions and discounts.
    static constexpr CostItem Energy[]{{3102, 20, 1}};
    const std::int64_t crossPayable = payable(2, 2, 50000, Energy, day);
    // Net is 50000 + 1250 + 1000 − 500 − 250 = 51500, the amount of the movement on company 1's
    // account.
    Adjustments paymentAdjustments{
        {1250, InterestPaid}, {1000, FinePaid}, {500, DiscountObtained}, {250, RebateObtained}};
    payment(movement({&bb, 'P', PaymentHistory, std::nullopt, PaymentKind, Text("PAG-EMP2"), day + 1,
                      std::nullopt, Money{paymentAdjustments.net(50000)}, std::nullopt, std::nullopt}),
            crossPayable, 50000, paymentAdjustments);
    // A payable without cost items and without supplier.
    const std::int64_t bare = payable(1, std::nullopt, 32000, {}, day);
    payment(movement({&itau, 'P', PaymentHistory, std::nullopt, PaymentKind, Text("PAG-AVULSO"), day + 2,
                      std::nullopt, Money{32000}, std::nullopt, std::nullopt}),
            bare, 32000, {});

    // A receipt of 100,00 with a discount of 5,00.
    const std::int64_t discounted = receivable(1, 1, 1101, 10000, day);
    // Only the first discount is set, so the net is 10000 − 500 = 9500 and the three other
    // adjustments are written as NULL.
    Adjustments receiptDiscount{{}, {}, {500, DiscountGranted}, {}};
    receipt(movement({&bb, 'R', ReceiptHistory, std::nullopt, ReceiptKind, Text("REC-DESCONTO"), day + 3,
                      std::nullopt, Money{receiptDiscount.net(10000)}, std::nullopt, std::nullopt}),
            discounted, 10000, receiptDiscount);
    // A receivable of company 1 received on company 2's account, with additions and discounts,
    // and one whose client is unknown.
    const std::int64_t crossReceivable = receivable(1, 2, 1102, 80000, day);
    // Net is 80000 + 1600 + 800 − 400 − 200 = 81800.
    Adjustments receiptAdjustments{
        {1600, InterestReceived}, {800, FineReceived}, {400, DiscountGranted}, {200, RebateGranted}};
    receipt(
        movement({&otherCompany, 'R', ReceiptHistory, std::nullopt, ReceiptKind, Text("REC-EMP1"), day + 3,
                  std::nullopt, Money{receiptAdjustments.net(80000)}, std::nullopt, std::nullopt}),
        crossReceivable, 80000, receiptAdjustments);
    // The receivable's client is written as NULL.
    const std::int64_t anonymous = receivable(1, std::nullopt, 1101, 15000, day);
    receipt(movement({&itau, 'R', ReceiptHistory, std::nullopt, ReceiptKind, Text("REC-SEM-CLIENTE"), day + 4,
                      std::nullopt, Money{15000}, std::nullopt, std::nullopt}),
            anonymous, 15000, {});

    // Transfers: a flagged history without counter-entry, a pair with counter-entries under
    // an automatic transfer, an investment that generates its counter-entry, and a redemption
    // whose history is not flagged but whose movement names its counter-entry.
    plain(bb, TransferOutKind, TransferHistory, std::nullopt, 300000, day + 5, "TRF-001");
    // The next key, read before writing, lets each of the two movements name the other. After
    // TRF-001 (key 7) the pair takes keys 8 and 9, pointing at 9 and 8. This holds only because
    // movement() hands out consecutive keys.
    const std::int64_t out = m_nextMovement;
    movement({&bb, 'B', AutomaticTransferHistory, std::nullopt, TransferOutKind, Text("TRF-AUTO"), day + 5,
              std::nullopt, Money{150000}, std::nullopt, out + 1});
    movement({&itau, 'B', AutomaticTransferHistory, std::nullopt, TransferInKind, Text("TRF-AUTO"), day + 5,
              std::nullopt, Money{150000}, std::nullopt, out});
    // A lone investment movement without counter-entry, under the history flagged to generate one.
    plain(itau, TransferOutKind, InvestmentHistory, 8101, 500000, day + 6, "APLIC");
    // Keys 11 and 12 after the investment at key 10; each movement names the other, although
    // RedemptionHistory carries no flag.
    const std::int64_t redemption = m_nextMovement;
    movement({&bradesco, 'B', RedemptionHistory, std::nullopt, TransferOutKind, Text("RESGATE"), day + 7,
              std::nullopt, Money{200000}, std::nullopt, redemption + 1});
    movement({&bb, 'B', RedemptionHistory, std::nullopt, TransferInKind, Text("RESGATE"), day + 7,
              std::nullopt, Money{200000}, std::nullopt, redemption});

    // Unidentified credits: with a client, without one, and one identified later by a receipt.
    unidentifiedCredit(plain(bb, CreditKind, UnidentifiedHistory, std::nullopt, 42000, day + 8, "CRED-IND"),
                       3);
    // Same document as the one above, on another account and without a client.
    unidentifiedCredit(plain(itau, CreditKind, UnidentifiedHistory, std::nullopt, 13300, day + 8, "CRED-IND"),
                       std::nullopt);
    // The movement key serves both the credit and the receipt of receivable 4 for the same client
    // and amount.
    const std::int64_t identified =
        plain(bb, CreditKind, UnidentifiedHistory, std::nullopt, 27000, day + 9, "CRED-ID");
    unidentifiedCredit(identified, 4);
    receipt(identified, receivable(1, 4, 1101, 27000, day), 27000, {});

    // A post-dated cheque cleared with a fee.
    chequeLiquidation(movement({&bb, 'R', ChequeHistory, std::nullopt, ChequeKind, Text("CHQ-PRE"), day + 9,
                                std::nullopt, Money{59500}, std::nullopt, std::nullopt}),
                      1, 5, 60000, 59500, day);

    // A payment reversed: the payment's row went with the reversal, the reversal names both
    // movements and the payable, whose cost items hold 60 and 40.
    static constexpr CostItem SixtyForty[]{{3104, 20, 60}, {6102, 30, 40}};
    // The fourth payable. Its 20000 splits into 12000 and 8000 by the 60 and 40 shares.
    const std::int64_t reversedPayable = payable(1, 6, 20000, SixtyForty, day);
    const std::int64_t reversed =
        movement({&bb, 'P', PaymentHistory, std::nullopt, PaymentKind, Text("PAG-ESTORNADO"), day + 10,
                  std::nullopt, Money{20000}, std::nullopt, std::nullopt});
    // The reversing movement, with origin 'E', a day after the reversed one.
    const std::int64_t generated =
        movement({&bb, 'E', ReversalHistory, std::nullopt, ReversalKind, Text("ESTORNO"), day + 11,
                  std::nullopt, Money{20000}, std::nullopt, std::nullopt});
    // The reversal is written first because the title row needs its key.
    reversalTitle(reversal(reversed, generated, day + 11), reversedPayable, 20000);
    // A reversal left without titles does not count: its movement stays a plain one.
    reversal(plain(bb, DebitKind, DirectDebitHistory, 3102, 8750, day + 11, "DEB-AUTO"), std::nullopt,
             day + 11);

    // Plain movements: without complement, with a line break in the complement, without
    // accounting account, under an account without group, of amount 0, with cost object 0 and
    // a closed cost object, demonstrative, on the last day at 18:30, after the cut-off.
    movement({&bb, 'A', FeeHistory, std::nullopt, FeeKind, Text("TARIFA"), day + 12, 5101, Money{4590},
              std::nullopt, std::nullopt});
    // The complement holds a CR LF pair inside the text.
    movement({&bb, 'C', DepositHistory, "Depósito loja centro\r\nenvelope 1187", DepositKind,
              Text("DEP-1187"), day + 12, 1101, Money{184000}, 20, std::nullopt});
    plain(itau, DebitKind, DirectDebitHistory, std::nullopt, 12990, day + 12, "SEM-CONTA");
    plain(bb, DebitKind, DirectDebitHistory, 9901, 310, day + 12, "AJUSTE");
    // A zero amount is still a written movement.
    plain(bb, DebitKind, DirectDebitHistory, 3103, 0, day + 12, "VALOR-ZERO");
    movement({&bb, 'B', DirectDebitHistory, "Rateio geral", DebitKind, Text("OBJ-ZERO"), day + 13, 3101,
              Money{65000}, 0, std::nullopt});
    movement({&bb, 'B', DirectDebitHistory, "Obra encerrada", DebitKind, Text("OBJ-INATIVO"), day + 13, 6102,
              Money{21000}, 50, std::nullopt});
    plain(bb, DemonstrativeKind, ProjectionHistory, 2103, 99900, day + 13, "PREVISAO");
    // ReferenceDate + 18.5 / 24 is 31/12/2025 at 18:30.
    plain(bb, DebitKind, DirectDebitHistory, 3102, 77777, ReferenceDate + 18.5 / 24, "ULTIMO-DIA");
    plain(bb, DebitKind, DirectDebitHistory, 3102, 55555, ReferenceDate + 5, "APOS-CORTE");

    // The same account number at another bank, a closed account, a company the demo user may
    // not see and the branch with a three-digit code.
    plain(bradesco, CreditKind, DepositHistory, 1101, 36000, day + 14, "MESMO-NUMERO");
    // Dated 200 days before day, on account 104, which is inactive.
    plain(closed, DebitKind, FeeHistory, 5101, 1500, day - 200, "CONTA-INATIVA");
    plain(bankAccount(1201), DebitKind, FeeHistory, 5101, 1800, day + 14, "EMPRESA-OCULTA");
    plain(bankAccount(1501), CreditKind, DepositHistory, 1101, 240000, day + 14, "FILIAL-150");
}

const BankAccount& BusinessDataWriter::randomAccount() {
    // Weighted draw: with total weight 100, ticket 40 passes 101 (22, leaving 18) and 102 (16,
    // leaving 2), then falls inside 103. Inactive accounts 104 and 203 are drawn two times in a
    // hundred each.
    int ticket = m_random.below(m_totalWeight);
    for (const BankAccount& account : BankAccounts) {
        if (ticket < account.weight)
            return account;
        ticket -= account.weight;
    }
    // Reached only if the ticket exceeds the sum of the weights.
    return BankAccounts.front();
}

// Another active account of the same company, or none.
const BankAccount* BusinessDataWriter::transferPartner(const BankAccount& account) {
    // At most every other account, so the array sized to the table always fits.
    std::array<const BankAccount*, BankAccounts.size()> partners{};
    int count = 0;
    for (const BankAccount& other : BankAccounts)
        if (other.company == account.company && other.active && other.sequence != account.sequence)
            partners[std::size_t(count++)] = &other;
    // Account 101 gets 102 or 103. Accounts 1201 and 1501 have no partner and get nullptr, as does
    // 201 only if 202 were inactive.
    return count ? partners[std::size_t(m_random.below(count))] : nullptr;
}

// A day of the thirteen months; one in ten with a time of business hours; one in two hundred
// scheduled up to three weeks after the reference date.
double BusinessDataWriter::randomDate() {
    // The future branch needs two draws to succeed, 1 % and then 50 %, so one date in two hundred
    // lands 1 to 21 days after ReferenceDate. All others land 0 to 394 days before it. The second
    // draw is skipped when the first fails, so the number of draws varies.
    double date = m_random.percent(1) && m_random.percent(50) ? ReferenceDate + 1 + m_random.below(21)
                                                              : ReferenceDate - m_random.below(HistoryDays);
    // The minutes run from 480 to 1139, which gives a time from 08:00 to 18:59 as a fraction of
    // the day.
    if (m_random.percent(10))
        date += (8 * 60 + m_random.below(11 * 60)) / 1440.0;
    return date;
}

std::int64_t BusinessDataWriter::randomCents() {
    // The square skews values toward small amounts: the result runs from 1000 cents to 1000 +
    // 1599² + 99 = 2557900 cents. A spread of 40 gives 2600 to 2699.
    const std::int64_t spread = m_random.below(1600);
    return 1000 + spread * spread + m_random.below(100);
}

std::optional<int> BusinessDataWriter::randomSupplier() {
    // An empty supplier two times in a hundred; otherwise a code from 1 to 120.
    return m_random.percent(2) ? std::nullopt : std::optional<int>(1 + m_random.below(int(Suppliers)));
}

std::optional<int> BusinessDataWriter::randomClient() {
    return m_random.percent(2) ? std::nullopt : std::optional<int>(1 + m_random.below(int(Clients)));
}

Adjustments BusinessDataWriter::randomPaymentAdjustments(std::int64_t grossCents) {
    Adjustments a;
    // Each addition or discount has its own chance. Interest is 1 to 3 % of the gross value and
    // the fine 2 %. The first discount is 1 to 5 % and the second 0.5 %, all computed in integer
    // cents, so a gross of 12345 gives interest of 123, 246 or 369.
    if (m_random.percent(10))
        a.addition1 = {grossCents / 100 * (1 + m_random.below(3)), InterestPaid};
    if (m_random.percent(5))
        a.addition2 = {grossCents / 50, FinePaid};
    if (m_random.percent(8))
        a.discount1 = {grossCents / 100 * (1 + m_random.below(5)), DiscountObtained};
    if (m_random.percent(3))
        a.discount2 = {grossCents / 200, RebateObtained};
    return a;
}

Adjustments BusinessDataWriter::randomReceiptAdjustments(std::int64_t grossCents) {
    Adjustments a;
    // Same shape as payments with different chances, posted to the client-side ledger records.
    if (m_random.percent(12))
        a.addition1 = {grossCents / 100 * (1 + m_random.below(3)), InterestReceived};
    if (m_random.percent(4))
        a.addition2 = {grossCents / 50, FineReceived};
    if (m_random.percent(10))
        a.discount1 = {grossCents / 100 * (1 + m_random.below(5)), DiscountGranted};
    if (m_random.percent(3))
        a.discount2 = {grossCents / 200, RebateGranted};
    return a;
}

void BusinessDataWriter::randomBankMovement() {
    // A template for a plain bank movement: origin, history, kind, accounting account and optional
    // complement.
    struct Pattern {
        char origin;
        int history;
        int kind;
        int accountingAccount;
        const char* complement;
    };
    // Picked uniformly, so direct debits, which fill four of the eight entries, make up half of
    // these movements.
    static constexpr std::array<Pattern, 8> Patterns{{
        {'A', FeeHistory, FeeKind, 5101, nullptr},
        {'A', TaxHistory, DebitKind, 5105, nullptr},
        {'B', DepositHistory, DepositKind, 1101, "Depósito em dinheiro da loja"},
        {'C', InterestHistory, InterestKind, 2103, "Rendimento CDB"},
        {'B', DirectDebitHistory, DebitKind, 3102, "Conta de energia"},
        {'B', DirectDebitHistory, DebitKind, 3104, "Telefone e internet"},
        {'B', DirectDebitHistory, DebitKind, 4101, "Folha de pagamento"},
        {'C', DirectDebitHistory, DebitKind, 7101, "Guia de ICMS"},
    }};
    const Pattern& pattern = m_random.pick(Patterns);
    // One movement in twenty-five has no accounting account.
    const std::optional<int> accountingAccount =
        m_random.percent(4) ? std::nullopt : std::optional<int>(pattern.accountingAccount);
    // The braced list evaluates left to right, so the account, date, amount and cost-object draws
    // always happen in that order. The document reads m_nextMovement before movement() increments
    // it: key 34 gives "100034". Amounts start at 1000 / 4 + 100 = 350 cents.
    movement({&randomAccount(), pattern.origin, pattern.history,
              pattern.complement ? std::optional<std::string_view>(pattern.complement) : std::nullopt,
              pattern.kind, Text("%lld", static_cast<long long>(m_nextMovement % 900000 + 100000)),
              randomDate(), accountingAccount, Money{randomCents() / 4 + 100},
              m_random.pick(MovementCostObjects), std::nullopt});
}

void BusinessDataWriter::randomPayment() {
    const BankAccount& account = randomAccount();
    // In 5 % of payments the payable belongs to another company: company 2 when the account is
    // company 1's, and company 1 otherwise.
    const int company = m_random.percent(5) ? (account.company == 1 ? 2 : 1) : account.company;
    const std::int64_t value = randomCents();
    // One payment in five pays half of the payable, so the payable keeps its full value while the
    // payment records only the gross paid.
    const std::int64_t gross = m_random.percent(20) ? value / 2 : value;
    const double date = randomDate();
    // The due date is 0 to 4 days before the payment.
    const std::int64_t title = randomPayable(company, value, date - m_random.below(5));
    const Adjustments adjustments = randomPaymentAdjustments(gross);
    const std::int64_t key =
        movement({&account, 'P', PaymentHistory, std::nullopt, PaymentKind,
                  Text("NF-%06lld", static_cast<long long>(100000 + title)), date, std::nullopt,
                  Money{adjustments.net(gross)}, std::nullopt, std::nullopt});
    // The movement carries the net value and the payment row the gross, so the adjustments explain
    // the difference.
    payment(key, title, gross, adjustments);
}

void BusinessDataWriter::randomReceipt() {
    const BankAccount& account = randomAccount();
    // Cross-company receipts use company 5 when the account is company 1's, and company 1
    // otherwise.
    const int company = m_random.percent(5) ? (account.company == 1 ? 5 : 1) : account.company;
    const std::int64_t value = randomCents();
    const double date = randomDate();
    // 1103 in 3 % of receipts; otherwise 1101 in 70 % and 1102 in 30 %. The second draw happens
    // only when the first fails.
    const int revenue = m_random.percent(3) ? 1103 : (m_random.percent(70) ? 1101 : 1102);
    const std::int64_t title = receivable(company, randomClient(), revenue, value, date - m_random.below(10));
    // Adjustments apply to the full value, since receipts never cover just part of the receivable.
    const Adjustments adjustments = randomReceiptAdjustments(value);
    const std::int64_t key =
        movement({&account, 'R', ReceiptHistory, std::nullopt, ReceiptKind,
                  Text("DUP-%06lld/1", static_cast<long long>(title)), date, std::nullopt,
                  Money{adjustments.net(value)}, std::nullopt, std::nullopt});
    receipt(key, title, value, adjustments);
}

void BusinessDataWriter::randomUnidentifiedCredit() {
    const std::int64_t key = movement(
        {&randomAccount(), 'B', UnidentifiedHistory, "Depósito sem identificação", CreditKind, Text("CNI"),
         randomDate(), std::nullopt, Money{randomCents() / 3 + 100}, std::nullopt, std::nullopt});
    // A client in 70 % of credits, and randomClient itself can still give none.
    unidentifiedCredit(key, m_random.percent(70) ? randomClient() : std::nullopt);
}

void BusinessDataWriter::randomCheque() {
    const BankAccount& account = randomAccount();
    const std::int64_t value = randomCents();
    // In 30 % of cheques a 1 % fee is kept from the net: 250000 clears at 247500.
    const std::int64_t net = m_random.percent(30) ? value - value / 100 : value;
    const double date = randomDate();
    // The document uses m_nextCheque before chequeLiquidation increments it, so it matches the
    // cheque's key: the first random cheque after the showcase is "CHQ 000002" and its row is "CH
    // 000002".
    const std::int64_t key = movement({&account, 'R', ChequeHistory, std::nullopt, ChequeKind,
                                       Text("CHQ %06lld", static_cast<long long>(m_nextCheque)), date,
                                       std::nullopt, Money{net}, std::nullopt, std::nullopt});
    // The cheque fell due 30 to 59 days before it cleared.
    chequeLiquidation(key, account.company, randomClient(), value, net, date - 30 - m_random.below(30));
}

// Returns the movements written: two for a pair with counter-entries, one otherwise.
int BusinessDataWriter::randomTransfer() {
    static constexpr std::array<int, 4> TransferHistories{TransferHistory, AutomaticTransferHistory,
                                                          InvestmentHistory, RedemptionHistory};
    const BankAccount* from = &randomAccount();
    const BankAccount* to = transferPartner(*from);
    // Happens for accounts 1201 and 1501; the pair then moves from 101 to 102.
    if (!to) { // a company with one account: the head office moves money between its own
        from = &bankAccount(101);
        to = &bankAccount(102);
    }
    const int history = m_random.pick(TransferHistories);
    const std::int64_t cents = randomCents() * 2;
    const double date = randomDate();
    // Half of the plain-transfer draws write a single outgoing movement without counter-entry, and
    // return 1.
    if (history == TransferHistory && m_random.percent(50)) {
        movement({from, 'B', history, std::nullopt, TransferOutKind, Text("TRF"), date, std::nullopt,
                  Money{cents}, std::nullopt, std::nullopt});
        return 1;
    }
    // As in the showcase, the two consecutive keys name each other.
    const std::int64_t first = m_nextMovement;
    movement({from, 'B', history, std::nullopt, TransferOutKind, Text("TRF"), date, std::nullopt,
              Money{cents}, std::nullopt, first + 1});
    movement({to, 'B', history, std::nullopt, TransferInKind, Text("TRF"), date, std::nullopt, Money{cents},
              std::nullopt, first});
    return 2;
}

// A payment and the movement that reversed it a few days later: two movements.
int BusinessDataWriter::randomReversal() {
    const BankAccount& account = randomAccount();
    const std::int64_t value = randomCents();
    const double date = randomDate();
    const std::int64_t title = randomPayable(account.company, value, date);
    const std::int64_t reversed = movement({&account, 'P', PaymentHistory, std::nullopt, PaymentKind,
                                            Text("NF-%06lld", static_cast<long long>(100000 + title)), date,
                                            std::nullopt, Money{value}, std::nullopt, std::nullopt});
    // The reversing movement falls 1 to 5 days after the payment.
    const double later = date + 1 + m_random.below(5);
    const std::int64_t generated =
        movement({&account, 'E', ReversalHistory, std::nullopt, ReversalKind, Text("ESTORNO"), later,
                  std::nullopt, Money{value}, std::nullopt, std::nullopt});
    reversalTitle(reversal(reversed, generated, later), title, value);
    return 2;
}

void BusinessDataWriter::randomDemonstrative() {
    movement({&randomAccount(), 'B', ProjectionHistory, "Previsão de fluxo", DemonstrativeKind, Text("PREV"),
              randomDate(), m_random.pick(ExpenseAccounts), Money{randomCents()}, std::nullopt,
              std::nullopt});
}

// Writes one event of the usual mix and returns the movements it took.
int BusinessDataWriter::writeRandomFlow(std::int64_t remaining) {
    // Out of 100: bank movements 30, payments 25, receipts 20, unidentified credits 3, cheques 5,
    // demonstratives 3. The remaining 14 write a transfer (10) or a reversal (4), but become a
    // bank movement when fewer than two movements remain, because those can take two.
    const int roll = m_random.below(100);
    if (roll < 30)
        randomBankMovement();
    else if (roll < 55)
        randomPayment();
    else if (roll < 75)
        randomReceipt();
    else if (roll < 78)
        randomUnidentifiedCredit();
    else if (roll < 83)
        randomCheque();
    else if (roll < 86)
        randomDemonstrative();
    else if (remaining < 2)
        randomBankMovement();
    else if (roll < 96)
        return randomTransfer();
    else
        return randomReversal();
    // Each event on these paths writes exactly one movement.
    return 1;
}

void BusinessDataWriter::writeRandomMovements(std::int64_t count) {
    // An event takes two movements only when at least two remain, so count reaches exactly zero
    // and the flow writes exactly the number asked. A count of zero or below writes nothing.
    while (count > 0)
        count -= writeRandomFlow(count);
}

} // namespace

// Reference data is always written. With movements set, the total number of movements is the
// requested count, or the showcase's 33 when fewer are asked, because the showcase is always
// written whole.
void generateBusinessData(sqlite3* db, const DemoOptions& options) {
    BusinessDataWriter writer(db, options.seed);
    writer.writeReferenceData();
    // No showcase, no pending documents and no random flow when no movements are asked for.
    if (options.movements <= 0)
        return;
    writer.writeShowcase();
    writer.writeOnlineAccountingPending();
    // Subtracting the showcase's movements makes the random flow fill only what remains of the
    // requested total.
    writer.writeRandomMovements(options.movements - writer.movementsWritten());
}

} // namespace oracle::demo
