#pragma once

// A small set of movements that covers each branch of the report's movement query, in Oracle SQL, so
// that a translator's test database and a session on either back end load the same rows.
//
// Movements (key: what it shows):
//  1 plain bank debit with a complement        2 payment spread 50/30/20 with addition and discount
//  3 receipt with a discount (account of company 2)  4 transfer history   5 after the cut-off (20/12)
//  6 last day at 18:30                          7 demonstrative (type M)  8 unidentified credit
//  9 post-dated cheque                         10 payment that was reversed  11 the reversal's movement
// 13 inactive account                          14 account of a company the user may not see
// 15 amount 0

#include <initializer_list>
#include <string>
#include <vector>

namespace oracle::sql::testing {

namespace movement_fixture {

// One INSERT per row, as Oracle takes them.
inline void addRows(std::vector<std::string>& statements, const std::string& into,
                    std::initializer_list<std::string> rows) {
    for (const std::string& row : rows)
        statements.push_back("INSERT INTO " + into + " VALUES (" + row + ")");
}

inline std::string date(const char* dayAndTime) {
    return std::string("TO_DATE('") + dayAndTime + "', 'DD/MM/YYYY HH24:MI')";
}

// A bank movement on a day of December 2024, in the table's column order.
inline std::string movement(const std::string& head, const char* dayAndTime, const std::string& tail) {
    return head + ", " + date(dayAndTime) + ", " + tail;
}

} // namespace movement_fixture

// The statements that insert the rows; the session's user (USER) may see companies 1, 2 and 150.
inline std::vector<std::string> movementFixture() {
    using namespace movement_fixture;
    std::vector<std::string> s;
    addRows(s, "VARNO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL)",
            {"1, 'Alfa Comércio'", "2, 'Beta Serviços'", "3, 'Oculta Ltda'", "150, 'Gama Indústria'"});
    addRows(s, "VARNO.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA)", {"USER, 1", "USER, 2", "USER, 150"});
    addRows(s, "VARNO_FIN.CONTA_CORRENTE",
            {"10, 1, 1, 1001, 'Movimento Alfa', 'S'", "20, 1, 2, 2002, 'Movimento Beta', 'S'",
             "30, 1, 1, 3003, 'Antiga Alfa', 'N'", "40, 1, 3, 4004, 'Oculta', 'S'"});
    addRows(s, "VARNO_FIN.ESPECIE_MOVIMENTO",
            {"1, 'Débito', 'D'", "2, 'Crédito', 'C'", "3, 'Demonstrativo', 'M'"});
    addRows(s, "VARNO_FIN.HISTORICO_BANCARIO", {"100, 'Tarifa', 0, 0, 0", "200, 'Transferência', 1, 0, 0"});
    addRows(s, "VARNO_GER.GRUPO_EMPENHO", {"1, 'Despesas'", "2, 'Receitas'"});
    addRows(s, "VARNO_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO, CODIGO_GRUPO_EMPENHO)",
            {"501, 'Material', 1", "502, 'Serviços', 1", "503, 'Tarifas', 1", "601, 'Vendas', 2",
             "701, 'Juros pagos', 1", "702, 'Descontos obtidos', 2", "703, 'Descontos concedidos', 1"});
    addRows(s, "VARNO_FIS.CONTA_CONTABIL",
            {"9001, 701, 'Juros'", "9002, 702, 'Desc. obtidos'", "9003, 703, 'Desc. concedidos'"});
    addRows(s, "VARNO_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO)",
            {"11, 'Obra A'", "12, 'Obra B'", "13, 'Administração'"});
    addRows(s, "VARNO_MAT.FORNECEDOR", {"1, 'Fornecedor Um', NULL"});
    addRows(s, "VARNO_FIN.CLIENTE", {"1, 'Cliente Um', NULL"});
    addRows(s, "VARNO_FIN.MOVIMENTO_BANCARIO",
            {movement("1, 10, 1, 'B', 100, 'dez/24', 1, 'D1'", "05/12/2024 00:00", "503, 25.5, 13, NULL"),
             movement("2, 10, 1, 'P', 100, NULL, 1, 'D2'", "06/12/2024 00:00", "NULL, 10, NULL, NULL"),
             movement("3, 20, 2, 'R', 100, NULL, 2, 'D3'", "07/12/2024 00:00", "NULL, 95, NULL, NULL"),
             movement("4, 10, 1, 'B', 200, NULL, 1, 'D4'", "08/12/2024 00:00", "NULL, 300, NULL, NULL"),
             movement("5, 10, 1, 'B', 100, NULL, 1, 'D5'", "20/12/2024 00:00", "503, 7, NULL, NULL"),
             movement("6, 10, 1, 'B', 100, NULL, 1, 'D6'", "31/12/2024 18:30", "503, 8, NULL, NULL"),
             movement("7, 10, 1, 'B', 100, NULL, 3, 'D7'", "09/12/2024 00:00", "503, 40, NULL, NULL"),
             movement("8, 10, 1, 'B', 100, NULL, 2, 'D8'", "10/12/2024 00:00", "NULL, 70, NULL, NULL"),
             movement("9, 10, 1, 'B', 100, NULL, 2, 'D9'", "11/12/2024 00:00", "NULL, 60, NULL, NULL"),
             movement("10, 10, 1, 'P', 100, NULL, 1, 'D10'", "12/12/2024 00:00", "NULL, 20, NULL, NULL"),
             movement("11, 10, 1, 'E', 100, NULL, 2, 'D11'", "13/12/2024 00:00", "NULL, 20, NULL, NULL"),
             movement("13, 30, 1, 'B', 100, NULL, 1, 'D13'", "14/12/2024 00:00", "503, 15, NULL, NULL"),
             movement("14, 40, 3, 'B', 100, NULL, 1, 'D14'", "14/12/2024 00:00", "503, 16, NULL, NULL"),
             movement("15, 10, 1, 'B', 100, NULL, 1, 'D15'", "14/12/2024 00:00", "503, 0, NULL, NULL")});
    addRows(s, "VARNO_FIN.TITULO_PAGAR",
            {"1, 2, 1, 'NF-1', 'NF 123', 100, NULL", "2, 1, 1, 'NF-2', 'NF 456', 20, NULL"});
    addRows(s, "VARNO_FIN.CUSTO_TITULO_PAGAR",
            {"1, 1, 501, 11, 50", "2, 1, 502, 12, 30", "3, 1, 503, 13, 20"});
    addRows(s, "VARNO_FIN.PAGAMENTO_TITULO",
            {"1, 2, 1, 10, 1.5, NULL, 0.5, NULL, 9001, NULL, 9002, NULL",
             "2, 10, 2, 20, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL"});
    addRows(s, "VARNO_FIN.TITULO_RECEBER", {"1, 1, 1, 'DUP-1', 601, 100, NULL"});
    addRows(s, "VARNO_FIN.RECEBIMENTO_TITULO", {"1, 3, 1, 100, NULL, NULL, 5, NULL, NULL, NULL, 9003, NULL"});
    addRows(s, "VARNO_FIN.CREDITO_INDEFINIDO", {"1, 8, 1"});
    addRows(s, "VARNO_FIN.CHEQUE_PRE", {"1, 1, 1, 601, 'CH-1', 60, NULL"});
    addRows(s, "VARNO_FIN.MOVIMENTO_CHEQUE_PRE", {"1, 9, 1, 60"});
    addRows(s, "VARNO_FIN.ESTORNO_PAGAMENTO", {"1, 10, 11, NULL"});
    addRows(s, "VARNO_FIN.ESTORNO_PAGAMENTO_TITULO", {"1, 1, 2, 20"});
    return s;
}

// Dates of the fixture: 01/12/2024 is day 45627.
inline constexpr double kFirstOfDecember = 45627;
inline constexpr double kLastOfDecember = 45657;

} // namespace oracle::sql::testing
