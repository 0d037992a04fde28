#pragma once

// The report's movement query and company list, composed as the report writes them, for the
// translator's tests.

namespace oracle::sql::testing {

// clang-format off
#define MOVEMENT_COMMON_CONDITIONS                                                                  \
    "   and M.data BETWEEN :DATA_INICIAL AND :DATA_FINAL + 0.99999\n"                               \
    "   and M.data <= :data_base\n"                                                                 \
    "   and E.codigo_especie_movimento = M.codigo_especie_movimento\n"                              \
    "   and M.sequencial_conta_corrente = decode(:conta,0,M.sequencial_conta_corrente,:conta)\n"

#define MOVEMENT_NOT_REFERENCED                                                                     \
    "   and not exists (select 1 from varno_fin.recebimento_titulo R\n"                             \
    "                    where R.sequencial_movimento_bancario = M.sequencial_movimento_bancario)\n" \
    "   and not exists (select 1 from varno_fin.pagamento_titulo P\n"                              \
    "                    where P.sequencial_movimento_bancario = M.sequencial_movimento_bancario)\n" \
    "   and not exists (select 1 from varno_fin.movimento_cheque_pre R\n"                           \
    "                    where R.sequencial_movimento_bancario = M.sequencial_movimento_bancario)\n"

#define MOVEMENT_PAYMENT_COLUMNS                                                                    \
    "select M.origem, M.sequencial_movimento_bancario, M.sequencial_conta_corrente,\n"             \
    "       decode(M.origem,'P',(F.razao_social||' - '||t.observacao),F.razao_social) descricao,\n" \
    "       E.tipo, T.codigo_empresa, E.codigo_especie_movimento, M.documento, M.data,\n"

#define MOVEMENT_RECEIPT_COLUMNS                                                                    \
    "select M.origem, M.sequencial_movimento_bancario, M.sequencial_conta_corrente,\n"             \
    "       C.codigo_cliente||' - '||C.razao_social descricao,\n"                                 \
    "       E.tipo, T.codigo_empresa, E.codigo_especie_movimento, t.numero_titulo as documento,\n" \
    "       M.data,\n"

#define MOVEMENT_PAYMENT_ADDITION(N, AMOUNT)                                                        \
    "union all\n"                                                                                   \
    "/* pagamentos com acrescimo/desconto " #N " */\n" MOVEMENT_PAYMENT_COLUMNS                     \
    "       emp.codigo_empenho, " AMOUNT " valor, M.codigo_objeto_custo\n"                          \
    "  from varno_fin.movimento_bancario M, varno_fin.especie_movimento E,\n"                       \
    "       varno_fin.pagamento_titulo P, varno_fin.titulo_pagar T, varno_mat.fornecedor F,\n"      \
    "       varno_fis.conta_contabil cc, varno_ger.empenho emp\n"                                   \
    " where :pagar = 'S'\n" MOVEMENT_COMMON_CONDITIONS                                              \
    "   and P.sequencial_movimento_bancario = M.sequencial_movimento_bancario\n"                    \
    "   and nvl(p." #N ",0) > 0\n"                                                                  \
    "   and T.sequencial_titulo_pagar = P.sequencial_titulo_pagar\n"                                \
    "   and F.codigo_fornecedor(+) = T.codigo_fornecedor\n"                                         \
    "   and cc.codigo_conta_contabil = p.conta_" #N "\n"                                            \
    "   and emp.codigo_empenho = cc.conta\n"                                                        \
    "   and M.valor > 0\n"

#define MOVEMENT_RECEIPT_ADDITION(N, AMOUNT)                                                        \
    "union all\n"                                                                                   \
    "/* recebimentos com acrescimo/desconto " #N " */\n" MOVEMENT_RECEIPT_COLUMNS                   \
    "       emp.codigo_empenho, " AMOUNT " valor, M.codigo_objeto_custo\n"                          \
    "  from varno_fin.movimento_bancario M, varno_fin.especie_movimento E,\n"                       \
    "       varno_fin.recebimento_titulo R, varno_fin.titulo_receber T, varno_fin.cliente C,\n"     \
    "       varno_fis.conta_contabil cc, varno_ger.empenho emp\n"                                   \
    " where :receber = 'S'\n" MOVEMENT_COMMON_CONDITIONS                                            \
    "   and R.sequencial_movimento_bancario = M.sequencial_movimento_bancario\n"                    \
    "   and nvl(r." #N ",0) > 0\n"                                                                  \
    "   and T.sequencial_titulo_receber = R.sequencial_titulo_receber\n"                            \
    "   and C.codigo_cliente(+) = T.codigo_cliente\n"                                               \
    "   and cc.codigo_conta_contabil = r.conta_" #N "\n"                                            \
    "   and emp.codigo_empenho = cc.conta\n"                                                        \
    "   and M.valor > 0\n"                                                                          \
    "   and not exists (select 1 from varno_fin.credito_indefinido IND\n"                           \
    "                    where IND.sequencial_movimento_bancario = M.sequencial_movimento_bancario)\n"

#define MOVEMENT_REVERSAL(MOVEMENT_COLUMN)                                                          \
    "union all\n"                                                                                   \
    "/* Estornos */\n" MOVEMENT_PAYMENT_COLUMNS                                                     \
    "       C.codigo_empenho,\n"                                                                    \
    "       ROUND(P.valor_bruto * decode( C.valor, NULL, 1, (((C.valor*100) / T.valor)/100) ), 2) valor,\n" \
    "       C.codigo_objeto_custo\n"                                                                \
    "  from varno_fin.estorno_pagamento ep, varno_fin.estorno_pagamento_titulo p,\n"               \
    "       varno_fin.titulo_pagar T, varno_fin.custo_titulo_pagar C, varno_mat.fornecedor F,\n"    \
    "       varno_fin.movimento_bancario M, varno_fin.especie_movimento E\n"                        \
    " where :estorno = 'S'\n" MOVEMENT_COMMON_CONDITIONS                                            \
    "   and p.id_estorno_pagamento = ep.id_estorno_pagamento\n"                                     \
    "   and T.sequencial_titulo_pagar = p.sequencial_titulo_pagar\n"                                \
    "   and M.sequencial_movimento_bancario = ep." MOVEMENT_COLUMN "\n"                             \
    "   and C.sequencial_titulo_pagar(+) = T.sequencial_titulo_pagar\n"                             \
    "   and F.codigo_fornecedor(+) = T.codigo_fornecedor\n"                                         \
    "   and M.valor > 0\n"

inline constexpr const char* movementQuery =
    "select G.codigo_grupo_empenho,\n"
    "       NVL(G.descricao,'SEM EMPENHO!') descricao_grupo,\n"
    "       E.codigo_empenho,\n"
    "       E.descricao descricao_empenho,\n"
    "       Mov.origem,\n"
    "       Mov.sequencial_movimento_bancario,\n"
    "       Mov.codigo_empresa,\n"
    "       Mov.documento,\n"
    "       Mov.codigo_especie_movimento,\n"
    "       C.Numero_Conta,\n"
    "       C.Nome Nome_Conta,\n"
    "       substr(translate(mov.descricao,chr(10)||chr(13),' '),1,255) descricao,\n"
    "       Mov.data,\n"
    "       Mov.tipo,\n"
    "       decode(Mov.tipo,'D',Mov.valor,0) valor_debito,\n"
    "       decode(Mov.tipo,'C',Mov.valor,0) valor_credito,\n"
    "       Mov.valor,\n"
    "       nvl(Mov.codigo_objeto_custo,0) codigo_objeto_custo,\n"
    "       nvl(o.descricao,'SEM OBJETO DE CUSTO') descricao_objeto_custo\n"
    "  from (\n"
    "/* bancário */\n"
    "select M.origem, M.sequencial_movimento_bancario, M.sequencial_conta_corrente,\n"
    "       CASE WHEN M.ORIGEM IN ('B', 'C') THEN H.descricao || ' - ' || M.COMPLEMENTO\n"
    "            ELSE H.DESCRICAO END descricao,\n"
    "       E.tipo, M.codigo_empresa, E.codigo_especie_movimento, M.documento, M.data,\n"
    "       M.codigo_empenho, M.valor, M.codigo_objeto_custo\n"
    "  from varno_fin.movimento_bancario M, varno_fin.historico_bancario H,\n"
    "       varno_fin.especie_movimento E\n"
    " where :bancario                      = 'S'\n" MOVEMENT_COMMON_CONDITIONS
    "   and H.codigo_historico_bancario = M.codigo_historico\n" MOVEMENT_NOT_REFERENCED
    "   and not exists (select 1\n"
    "                     from varno_fin.estorno_pagamento e, varno_fin.estorno_pagamento_titulo p,\n"
    "                          varno_fin.titulo_pagar T\n"
    "                    where p.id_estorno_pagamento = e.id_estorno_pagamento\n"
    "                      and T.sequencial_titulo_pagar = p.sequencial_titulo_pagar\n"
    "                      and (e.id_movimento_estornado = M.sequencial_movimento_bancario\n"
    "                           or e.id_movimento_gerado = M.sequencial_movimento_bancario))\n"
    "   and not exists (select 1 from varno_fin.credito_indefinido cid\n"
    "                    where cid.sequencial_movimento_bancario = M.sequencial_movimento_bancario)\n"
    "   and H.transferencia = 0\n"
    "   and H.transferencia_automatica = 0\n"
    "   and H.gera_movimento_contrapartida = 0\n"
    "   and M.id_movimento_contrapartida is null\n"
    MOVEMENT_REVERSAL("id_movimento_estornado")
    MOVEMENT_REVERSAL("id_movimento_gerado")
    "union all\n"
    "/* transferência */\n"
    "select 'T' origem, M.sequencial_movimento_bancario, M.sequencial_conta_corrente,\n"
    "       H.descricao descricao,\n"
    "       E.tipo, M.codigo_empresa, E.codigo_especie_movimento, M.documento, M.data,\n"
    "       M.codigo_empenho, M.valor, M.codigo_objeto_custo\n"
    "  from varno_fin.movimento_bancario M, varno_fin.historico_bancario H,\n"
    "       varno_fin.especie_movimento E\n"
    " where :transferencia = 'S'\n" MOVEMENT_COMMON_CONDITIONS
    "   and H.codigo_historico_bancario = M.codigo_historico\n" MOVEMENT_NOT_REFERENCED
    "   and (H.transferencia = 1 or H.transferencia_automatica = 1 or H.gera_movimento_contrapartida = 1\n"
    "        or M.id_movimento_contrapartida is not null)\n"
    "union all\n"
    "/* pagamentos */\n" MOVEMENT_PAYMENT_COLUMNS
    "       C.codigo_empenho,\n"
    "       ROUND(P.valor_bruto * decode( C.valor, NULL, 1, (((C.valor*100) / T.valor)/100) ), 2) valor,\n"
    "       C.codigo_objeto_custo\n"
    "  from varno_fin.movimento_bancario M, varno_fin.especie_movimento E,\n"
    "       varno_fin.pagamento_titulo P, varno_fin.titulo_pagar T, varno_fin.custo_titulo_pagar C,\n"
    "       varno_mat.fornecedor F\n"
    " where :pagar = 'S'\n" MOVEMENT_COMMON_CONDITIONS
    "   and P.sequencial_movimento_bancario = M.sequencial_movimento_bancario\n"
    "   and T.sequencial_titulo_pagar = P.sequencial_titulo_pagar\n"
    "   and C.sequencial_titulo_pagar(+) = T.sequencial_titulo_pagar\n"
    "   and F.codigo_fornecedor(+) = T.codigo_fornecedor\n"
    "   and M.valor > 0\n"
    MOVEMENT_PAYMENT_ADDITION(Acrescimo1, "ROUND(P.acrescimo1, 2)")
    MOVEMENT_PAYMENT_ADDITION(Acrescimo2, "ROUND(P.acrescimo2, 2)")
    MOVEMENT_PAYMENT_ADDITION(desconto1, "ROUND(P.desconto1, 2) *(-1)")
    MOVEMENT_PAYMENT_ADDITION(desconto2, "ROUND(P.desconto2, 2) *(-1)")
    "union all\n"
    "/* recebimentos */\n" MOVEMENT_RECEIPT_COLUMNS
    "       T.codigo_empenho, R.valor_bruto valor, M.codigo_objeto_custo\n"
    "  from varno_fin.movimento_bancario M, varno_fin.especie_movimento E,\n"
    "       varno_fin.recebimento_titulo R, varno_fin.titulo_receber T, varno_fin.cliente C\n"
    " where :receber = 'S'\n" MOVEMENT_COMMON_CONDITIONS
    "   and R.sequencial_movimento_bancario = M.sequencial_movimento_bancario\n"
    "   and T.sequencial_titulo_receber = R.sequencial_titulo_receber\n"
    "   and C.codigo_cliente(+) = T.codigo_cliente\n"
    "   and M.valor > 0\n"
    "   and not exists (select 1 from varno_fin.credito_indefinido IND\n"
    "                    where IND.sequencial_movimento_bancario = M.sequencial_movimento_bancario)\n"
    MOVEMENT_RECEIPT_ADDITION(acrescimo1, "nvl(r.acrescimo1,0)")
    MOVEMENT_RECEIPT_ADDITION(acrescimo2, "nvl(r.acrescimo2,0)")
    MOVEMENT_RECEIPT_ADDITION(desconto1, "nvl(r.desconto1,0) *(-1)")
    MOVEMENT_RECEIPT_ADDITION(desconto2, "nvl(r.desconto2,0) *(-1)")
    "union all\n"
    "/* identificação de créditos */\n"
    "select M.origem, M.sequencial_movimento_bancario, M.sequencial_conta_corrente,\n"
    "       C.razao_social descricao,\n"
    "       E.tipo, M.codigo_empresa, E.codigo_especie_movimento, M.documento, M.data,\n"
    "       M.codigo_empenho, M.valor, M.codigo_objeto_custo\n"
    "  from varno_fin.movimento_bancario M, varno_fin.especie_movimento E,\n"
    "       varno_fin.credito_indefinido cid, varno_fin.cliente C, varno_fin.historico_bancario h\n"
    " where :receber = 'S'\n" MOVEMENT_COMMON_CONDITIONS
    "   and cid.sequencial_movimento_bancario = M.sequencial_movimento_bancario\n"
    "   and C.codigo_cliente(+) = cid.codigo_cliente\n"
    "   and m.codigo_historico = h.codigo_historico_bancario\n"
    "union all\n"
    "/* liquidação cheques */\n"
    "select M.origem, M.sequencial_movimento_bancario, M.sequencial_conta_corrente,\n"
    "       L.razao_social descricao,\n"
    "       E.tipo, C.codigo_empresa, E.codigo_especie_movimento, M.documento, M.data,\n"
    "       C.codigo_empenho, R.valor_liquido valor, M.codigo_objeto_custo\n"
    "  from varno_fin.movimento_bancario M, varno_fin.especie_movimento E,\n"
    "       varno_fin.movimento_cheque_pre R, varno_fin.cheque_pre C, varno_fin.cliente L\n"
    " where :receber = 'S'\n" MOVEMENT_COMMON_CONDITIONS
    "   and R.sequencial_movimento_bancario = M.sequencial_movimento_bancario\n"
    "   and C.sequencial_cheque_pre = R.sequencial_cheque_pre\n"
    "   and L.codigo_cliente(+) = C.codigo_cliente\n"
    ") Mov,\n"
    "       varno_ger.grupo_empenho G,\n"
    "       varno_ger.empenho E,\n"
    "       varno_fin.conta_corrente C,\n"
    "       varno_ger.objeto_custo o\n"
    "where C.sequencial_conta_corrente    = Mov.sequencial_conta_corrente\n"
    "and (:SOMENTE_ATIVA = 0 or C.ATIVA = 'S')\n"
    "and C.codigo_empresa               = decode(:empresa,0,C.codigo_empresa,:empresa)\n"
    "and C.codigo_empresa               IN (select x.codigo_empresa from varno.empresas_permitidas x)\n"
    "and NVL(G.codigo_grupo_empenho,0)  = decode(:grupo,0,NVL(G.codigo_grupo_empenho,0),:grupo)\n"
    "and NVL(E.codigo_empenho,0)        = decode(:empenho,0,NVL(E.codigo_empenho,0),:empenho)\n"
    "and Mov.valor                      <> 0\n"
    "and G.codigo_grupo_empenho(+)      = E.codigo_grupo_empenho\n"
    "and Mov.codigo_objeto_custo        = o.codigo_objeto_custo(+)\n"
    "AND ((nvl(Mov.codigo_objeto_custo,0) IN (SELECT NUMERO\n"
    "FROM VARNO.CLAUSULA_IN\n"
    "WHERE CHAVE = 1)\n"
    "AND :codigo_objeto_custo IS NOT NULL)\n"
    "OR (:codigo_objeto_custo IS NULL))\n"
    "and E.codigo_empenho(+)            = Mov.codigo_empenho\n"
    "and (((:demonstrativo <> 'S') and (Mov.tipo <> 'M')) or (:demonstrativo = 'S'))\n"
    "order by G.codigo_grupo_empenho,\n"
    "         E.codigo_empenho,\n"
    "         Mov.codigo_objeto_custo,\n"
    "         Mov.Data,\n"
    "         Mov.codigo_especie_movimento,\n"
    "         Mov.sequencial_movimento_bancario,\n"
    "         Mov.documento";

inline constexpr const char* companyListQuery =
    "select * from(\n"
    "select codigo_empresa,\n"
    "'('||to_char(codigo_empresa,'09')||') '||razao_social razao_social\n"
    "from varno_fis.empresa\n"
    "where empresa.codigo_empresa IN (select x.codigo_empresa from varno.empresas_permitidas x)\n"
    "union all\n"
    "select (0),\n"
    "'<Todas>'\n"
    "from dual\n"
    ")order by razao_social";
// clang-format on

#undef MOVEMENT_COMMON_CONDITIONS
#undef MOVEMENT_NOT_REFERENCED
#undef MOVEMENT_PAYMENT_COLUMNS
#undef MOVEMENT_RECEIPT_COLUMNS
#undef MOVEMENT_PAYMENT_ADDITION
#undef MOVEMENT_RECEIPT_ADDITION
#undef MOVEMENT_REVERSAL

} // namespace oracle::sql::testing
