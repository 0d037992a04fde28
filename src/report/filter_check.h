#pragma once

#include "report/movement_filters.h"

#include <QString>

#include <optional>
#include <stdexcept>
#include <vector>

namespace varno {

// The filter a problem is about, so that the window can put the focus back on its field.
enum class FilterField { Company, CostObjects, FinancialGroup, AccountingAccount, BankAccount };

// A filter the database refuses, in the window's own words.
struct FilterProblem {
    enum class Severity { Error, Warning };
    FilterField field;
    Severity severity;
    QString message;
};

// Raised by a run whose filters are refused.
class FilterRefused : public std::runtime_error {
public:
    explicit FilterRefused(FilterProblem problem);
    const FilterProblem& problem() const { return m_problem; }

private:
    FilterProblem m_problem;
};

// One code of the report's filters, looked up: its description, or why it is refused.
struct CodeCheck {
    QString description;
    std::optional<FilterProblem> problem;
};

// The bank account a number or a key stands for.
struct BankAccountCheck {
    QString number; // as the edit shows it once found
    QString name;   // "<Todas>" for no account
    double key = 0; // 0 for every account
    std::optional<FilterProblem> problem;
};

// A company the user may choose: its key (0 for every company) and its name as listed,
// "( 01) NAME" or "<Todas>".
struct CompanyChoice {
    int key;
    QString name;
};

// The checks of the report's filters against the database. Each runs on the connection
// "Data_Base" and reports a refused value instead of showing it.
namespace filter_check {

// The companies of the list "Empresa", "<Todas>" among them, by name.
std::vector<CompanyChoice> companies();
CodeCheck company(int key, const std::vector<CompanyChoice>& choices);
CodeCheck financialGroup(double code);
CodeCheck accountingAccount(double code, double financialGroup);
BankAccountCheck bankAccount(const MovementFilters& filters);
// The cost objects the list's non-blank lines name; each must be an active one.
struct CostObjectCheck {
    std::vector<double> codes;
    std::optional<FilterProblem> problem;
};
CostObjectCheck costObjects(const QStringList& lines);

} // namespace filter_check

// The header texts of a run whose filters were all accepted.
struct FilterDescriptions {
    QString company;
    QString financialGroup;
    QString accountingAccount;
    BankAccountCheck bankAccount;
    std::vector<double> costObjectCodes;
};

// Checks every filter in the order a run meets them (company, cost objects, group, accounting
// account, bank account); raises FilterRefused with the first problem.
FilterDescriptions checkFilters(const MovementFilters& filters);

} // namespace varno
