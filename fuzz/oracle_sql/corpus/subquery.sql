select codigo_objeto_custo from varno_ger.objeto_custo where ativo = 1 and codigo_objeto_custo in (select numero from varno.clausula_in where chave = 1) and exists (select 1 from dual)
