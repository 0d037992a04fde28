/*
 * Checks the movement report's filter codes against the database and turns each rejection into a
 * FilterProblem instead of a dialog. Each check returns the text to print and, optionally, a
 * problem. checkFilters runs them in sequence and throws FilterRefused at the first problem, so
 * later checks and their queries do not run. A code of 0 means every value and needs no lookup,
 * except for the company, which must appear in the list from companies().
 */
#include "report/filter_check.h"

#include "data/shared_routines.h"
#include "data/temporary_query.h"
#include "report/movement_query.h"

#include <algorithm>

namespace varno {

// what() carries the message, converted with toStdString, that is, as UTF-8.
FilterRefused::FilterRefused(FilterProblem problem)
    : std::runtime_error(problem.message.toStdString()), m_problem(std::move(problem)) {}

namespace filter_check {

namespace {

// The description printed for a code of 0.
const QString kEveryCode = QStringLiteral("< Todos >");

FilterProblem error(FilterField field, const QString& message) {
    return {field, FilterProblem::Severity::Error, message};
}

FilterProblem warning(FilterField field, const QString& message) {
    return {field, FilterProblem::Severity::Warning, message};
}

QString text(const db::Field& field) {
    return QString::fromStdString(field.asString());
}

} // namespace

std::vector<CompanyChoice> companies() {
    auto query = temporaryQuery();
    query->setSql(companyListQueryLines());
    query->open();
    // Reads the whole result in the order the statement returns it.
    std::vector<CompanyChoice> choices;
    for (; !query->eof(); query->next())
        choices.push_back({int(query->fieldByName("CODIGO_EMPRESA").asInteger()),
                           text(query->fieldByName("RAZAO_SOCIAL"))});
    return choices;
}

CodeCheck company(int key, const std::vector<CompanyChoice>& choices) {
    // Linear search. A key that is not in the list, 0 included, is an error.
    const auto found = std::find_if(choices.begin(), choices.end(),
                                    [key](const CompanyChoice& choice) { return choice.key == key; });
    if (found != choices.end())
        return {found->name, {}};
    return {{},
            error(FilterField::Company,
                  QStringLiteral("Empresa %1 não cadastrada ou sem permissão para este usuário.").arg(key))};
}

CodeCheck financialGroup(double code) {
    if (code == 0)
        return {kEveryCode, {}};
    const QString description =
        QString::fromStdString(BuscaValor("varno_ger.grupo_empenho", "descricao", "codigo_grupo_empenho", "",
                                          db::Variant::fromDouble(code))
                                   .toString());
    // An empty description from BuscaValor is treated as an invalid group.
    if (description.isEmpty())
        return {description,
                error(FilterField::FinancialGroup, QStringLiteral("Grupo de Financeiro inválido !"))};
    return {description, {}};
}

CodeCheck accountingAccount(double code, double financialGroup) {
    if (code == 0)
        return {kEveryCode, {}};
    auto query = temporaryQuery();
    query->setSql(
        {"Select ativo, tipo_empenho_financeiro, codigo_grupo_empenho, descricao from varno_ger.empenho ",
         " Where codigo_empenho = :codigo_empenho "});
    query->paramByName("codigo_empenho").setAsFloat(code);
    query->open();
    // The description is taken from the row even when a later test refuses the account.
    CodeCheck check{query->eof() ? QString() : text(query->fieldByName("descricao")), {}};
    const auto refuse = [&check](const char* message) {
        check.problem = warning(FilterField::AccountingAccount, QString::fromUtf8(message));
    };
    // The tests run in order and the first failure wins. All of them are warnings, but
    // checkFilters refuses on warnings too.
    if (query->eof())
        refuse("Conta Contábil inexistente!!");
    else if (query->fieldByName("ativo").asInteger() == 0)
        refuse("Conta Contábil Desativada!!");
    else if (query->fieldByName("tipo_empenho_financeiro").asInteger() == 0)
        refuse("Conta Contábil não ativada para Financeiro!!");
    else if (financialGroup != 0 && query->fieldByName("codigo_grupo_empenho").asFloat() != financialGroup)
        refuse("Conta Contábil não pertence ao grupo financeiro informado!!");
    return check;
}

BankAccountCheck bankAccount(const MovementFilters& filters) {
    const QString typedNumber = QString::number(qint64(filters.bankAccountNumber));
    auto query = temporaryQuery();
    query->setSql({"SELECT CC.SEQUENCIAL_CONTA_CORRENTE, CC.NUMERO_CONTA, CC.NOME",
                   "  FROM VARNO_FIN.CONTA_CORRENTE CC", " WHERE (CC.ATIVA = 'S' OR :CONTAS_ATIVAS = 'N')"});
    // 'N' makes the OR true, so inactive accounts also pass.
    query->paramByName("CONTAS_ATIVAS").setAsString(filters.onlyActiveAccounts ? "S" : "N");

    // A key chosen earlier wins over the typed number and is returned as it is, without a problem.
    // The name is null if no row has that key.
    if (filters.bankAccountKey > 0) {
        query->addLine("AND CC.SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CONTA_CORRENTE");
        query->paramByName("SEQUENCIAL_CONTA_CORRENTE").setAsFloat(filters.bankAccountKey);
        query->open();
        return {typedNumber,
                query->eof() ? QString() : text(query->fieldByName("NOME")),
                filters.bankAccountKey,
                {}};
    }
    // With no key and no number above 0, the result is every account, key 0.
    if (filters.bankAccountNumber <= 0)
        return {typedNumber, QStringLiteral("<Todas>"), 0, {}};

    query->addLine("AND CC.NUMERO_CONTA = :NUMERO_CONTA");
    // DECODE makes a company of 0 match every company.
    query->addLine("AND CC.CODIGO_EMPRESA = DECODE(:CODIGO_EMPRESA, 0, CC.CODIGO_EMPRESA, :CODIGO_EMPRESA)");
    query->paramByName("NUMERO_CONTA").setAsFloat(filters.bankAccountNumber);
    query->paramByName("CODIGO_EMPRESA").setAsFloat(filters.company);
    query->open();
    // Key -1 marks a number with no account.
    if (query->eof())
        return {typedNumber,
                {},
                -1,
                error(FilterField::BankAccount,
                      QStringLiteral("ATENÇÃO: Conta Corrente não Localizada. Por Favor Verifique."))};
    // The first match supplies the number as stored, which may be formatted differently from what
    // was typed.
    BankAccountCheck found{text(query->fieldByName("NUMERO_CONTA")),
                           text(query->fieldByName("NOME")),
                           query->fieldByName("SEQUENCIAL_CONTA_CORRENTE").asFloat(),
                           {}};
    // A second row means the number is ambiguous. The result is key 0 and a warning asking for a
    // choice in the search.
    query->next();
    if (!query->eof())
        return {typedNumber,
                {},
                0,
                warning(FilterField::BankAccount,
                        QStringLiteral(
                            "ATENÇÃO: Existem mais de uma Conta Corrente cadastrada com este número. Por "
                            "favor selecione a Conta Desejada na Pesquisa."))};
    return found;
}

CostObjectCheck costObjects(const QStringList& lines) {
    // One statement is reused for every line. It is closed before each rebind and opened once per
    // non-blank line.
    auto query = temporaryQuery();
    query->setSql(costObjectQueryLines());
    CostObjectCheck check;
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        query->close();
        query->paramByName("CODIGO_OBJETO_CUSTO").setAsString(line.toStdString());
        query->open();
        if (query->eof()) {
            check.problem = error(FilterField::CostObjects, QStringLiteral("Ojeto de Custo (") + line +
                                                                QStringLiteral(") não cadastrado!"));
            // Stops at the first unknown code; the codes already found are returned along with the
            // problem.
            break;
        }
        check.codes.push_back(query->fieldByName("CODIGO_OBJETO_CUSTO").asFloat());
    }
    return check;
}

} // namespace filter_check

FilterDescriptions checkFilters(const MovementFilters& filters) {
    const auto refuseOn = [](const std::optional<FilterProblem>& problem) {
        // Warnings throw as well, so a run proceeds only when no check reports anything.
        if (problem)
            throw FilterRefused(*problem);
    };
    FilterDescriptions descriptions;
    const CodeCheck company = filter_check::company(filters.company, filter_check::companies());
    refuseOn(company.problem);
    descriptions.company = company.description;
    const filter_check::CostObjectCheck costObjects = filter_check::costObjects(filters.costObjects);
    refuseOn(costObjects.problem);
    descriptions.costObjectCodes = costObjects.codes;
    const CodeCheck group = filter_check::financialGroup(filters.financialGroup);
    refuseOn(group.problem);
    descriptions.financialGroup = group.description;
    const CodeCheck account =
        filter_check::accountingAccount(filters.accountingAccount, filters.financialGroup);
    refuseOn(account.problem);
    descriptions.accountingAccount = account.description;
    // The bank check reads the raw filters, including the company, and keeps its problem inside
    // the description.
    descriptions.bankAccount = filter_check::bankAccount(filters);
    refuseOn(descriptions.bankAccount.problem);
    return descriptions;
}

} // namespace varno
