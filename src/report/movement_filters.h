#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace varno {

// The origins of the movements the report takes ("Origem").
struct MovementOrigins {
    bool bank = true;        // "Bancário"
    bool transfers = true;   // "Transferência"
    bool payables = true;    // "Contas Pagar"
    bool receivables = true; // "Contas Receber"
    bool reversals = true;   // "Estornos"
};

// How the report shows the movements ("Opções de Impressão").
struct MovementDisplay {
    bool accounts = true;         // "Exibir Contas Contábeis"
    bool lines = true;            // "Exibir Lançamentos", only with the accounts
    bool accountBreak = true;     // "Quebrar por Conta Contábil", only with the accounts
    bool demonstrative = false;   // "Exibir Lançamentos Demonstrativos"
    bool costObjectBreak = false; // "Quebrar por Objeto de Custo"

    bool showsLines() const { return accounts && lines; }
    // The landscape layout prints the accounting account on each movement line instead of
    // breaking on it.
    bool landscape() const { return accounts && !accountBreak; }
};

// Everything one run of "Movimento Bancário por Conta Contábil" needs: which movements it
// takes and how it shows them. Codes of 0 take every value.
struct MovementFilters {
    int company = 0; // "Empresa": 0 for every company the user may see
    // "Período" and "Data Base" in days since 1899-12-30; an empty date takes no movement.
    std::optional<double> start;
    std::optional<double> end;
    std::optional<double> cutOff;
    // "Conta Corrente": the number as typed and, once a search or a check chose it, the key of
    // the account it stands for (several accounts may share a number).
    double bankAccountNumber = 0;
    double bankAccountKey = 0;
    bool onlyActiveAccounts = false; // "Filtrar somente contas correntes Ativas"
    double financialGroup = 0;       // "Grupo Financeiro"
    double accountingAccount = 0;    // "Conta Contábil"
    MovementOrigins origins;
    MovementDisplay display;
    // The cost-object list, one code per line as typed; the first line also filters the query.
    QStringList costObjects;
};

} // namespace varno
