select e.razao_social, c.numero_conta from varno_fis.empresa e, varno_fin.conta_corrente c where c.codigo_empresa(+) = e.codigo_empresa and e.codigo_empresa = :empresa order by 1
