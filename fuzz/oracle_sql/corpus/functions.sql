select nvl(decode(:x, null, 'a', 1, 'b'), 'c') d, to_char(trunc(sysdate, 'MM'), 'DD/MM/YYYY') m, round(1234.5678, -2) r, substr('cabeça', -2) s, lpad(to_char(7), 3, '0') p from dual
