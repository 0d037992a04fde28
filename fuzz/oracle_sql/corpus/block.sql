BEGIN DELETE varno.clausula_in WHERE chave = 1; INSERT INTO varno.clausula_in (chave, numero) VALUES (1, :n); VARNO.PKG_VARNO.SET_EMPRESA(:empresa); END;
