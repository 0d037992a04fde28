UPDATE varno_fin.cheque_pre SET valor = valor * 1.1, data_vencimento = sysdate + 30 WHERE codigo_empresa = :empresa AND numero_cheque LIKE 'A%'
