// The rules of each bank: name, nosso-número check digit, free field of the bar code and printed texts.

#include "boleto/engine/banks.h"

#include "boleto/engine/banks/common_bank.h"
#include "boleto/engine/check_digits.h"
#include "boleto/engine/date_time.h"
#include "boleto/engine/errors.h"

namespace boleto::banks {

namespace {

// Banks whose free field is Ag(4) + Cart(3) + Conv(7) + NN(10) + DV, DV = mod 10 of Ag(4) + Cart(3) + NN(10).
class BancoAgenciaCarteiraConvenio : public BancoComum {
public:
    using BancoComum::BancoComum;

    std::string CalcularDigitoNossoNumero(const TBolTitulo& t) const override {
        return digito(modulo10(Ag(t, 4) + Cart(t, 3) + NN(t, 10)));
    }

    std::string GetCampoLivreCodigoBarra(const TBolTitulo& t) const override {
        return Ag(t, 4) + Cart(t, 3) + Conv(t, 7) + NN(t, 10) + CalcularDigitoNossoNumero(t);
    }
};

// Banks whose check digit is the P rule over Cart(2) + NN(11) and whose free field is
// Ag(4) + Cart(2) + NN(11) + Conta(7) + "0".
class BancoRegraPCarteiraConta : public BancoComum {
public:
    using BancoComum::BancoComum;

    std::string CalcularDigitoNossoNumero(const TBolTitulo& t) const override {
        return regraP(Cart(t, 2) + NN(t, 11));
    }

    std::string GetCampoLivreCodigoBarra(const TBolTitulo& t) const override {
        return Ag(t, 4) + Cart(t, 2) + NN(t, 11) + Conta(t, 7) + "0";
    }
};

class BancoDoBrasil : public BancoComum {
public:
    BancoDoBrasil() : BancoComum("001", "Banco do Brasil SA") {}

    std::string CalcularDigitoNossoNumero(const TBolTitulo& t) const override {
        return digito(modulo11(convenioSeteDigitos(t) ? NN(t, 17) : NN(t, 11), 9));
    }

    std::string GetCampoLivreCodigoBarra(const TBolTitulo& t) const override {
        if (convenioSeteDigitos(t))
            return "000000" + NN(t, 17) + Cart(t, 2);
        return NN(t, 11) + Ag(t, 4) + Ced(t, 8) + Cart(t, 2);
    }

protected:
    bool imprimeDigitoNossoNumero(const TBolTitulo& t) const override {
        return conta(t).ImprimirDigitoBoleto == 1;
    }

private:
    static bool convenioSeteDigitos(const TBolTitulo& t) {
        return trim(t.Cedente.CodigoConvenio).size() == 7;
    }
};

class BancoDoNordeste : public BancoComum {
public:
    BancoDoNordeste() : BancoComum("004", "BANCO DO NORDESTE") {}

    std::string CalcularDigitoNossoNumero(const TBolTitulo& t) const override {
        return digito(modulo11(NN(t, 7), 9));
    }

    std::string GetCampoLivreCodigoBarra(const TBolTitulo& t) const override {
        return Ag(t, 4) + Conta(t, 7) + DConta(t, 1) + NN(t, 7) + CalcularDigitoNossoNumero(t) + Cart(t, 2) +
               "000";
    }
};

// The two ASBACE digits over the first 23 digits of Banestes' free field.
std::string digitosAsbace(const std::string& digitos) {
    int d1 = modulo10Luhn(digitos);
    int resto = modulo11Resto(digitos + digito(d1), 7);
    if (resto == 1) {
        // d1 weighs 2, so raising it moves the remainder off 1 (to 3, or to 5 when 9 wraps to 0).
        d1 = (d1 + 1) % 10;
        resto = modulo11Resto(digitos + digito(d1), 7);
    }
    const int d2 = resto > 1 ? 11 - resto : resto;
    return digito(d1) + digito(d2);
}

class BancoBanestes : public BancoComum {
public:
    BancoBanestes() : BancoComum("021", "BANESTES") {}

    std::string CalcularDigitoNossoNumero(const TBolTitulo& t) const override {
        const std::string nn = NN(t, 8);
        const int d1 = modulo11(nn, 9);
        const int d2 = modulo11(nn + digito(d1), 10);
        return digito(d1) + digito(d2);
    }

    std::string GetCampoLivreCodigoBarra(const TBolTitulo& t) const override {
        const std::string contaComDigito = trim(conta(t).NumeroConta) + trim(conta(t).DigitoConta);
        const std::string base = NN(t, 8) + campo(contaComDigito, 11, "Conta com dígito") + "4" + "021";
        return base + digitosAsbace(base);
    }
};

class BancoSantander : public BancoComum {
public:
    BancoSantander() : BancoComum("033", "Santander") {}

    std::string CalcularDigitoNossoNumero(const TBolTitulo& t) const override {
        return digito(modulo11(nossoNumeroLongo(t) ? NN(t, 12) : NN(t, 7), 9));
    }

    std::string GetCampoLivreCodigoBarra(const TBolTitulo& t) const override {
        const std::string nn = nossoNumeroLongo(t) ? NN(t, 12) : "00000" + NN(t, 7);
        return "9" + Ced(t, 7) + nn + CalcularDigitoNossoNumero(t) + "0" + Cart(t, 3);
    }

private:
    static bool nossoNumeroLongo(const TBolTitulo& t) { return trim(t.NossoNumero).size() > 7; }
};

class BancoFinaxis : public BancoComum {
public:
    BancoFinaxis() : BancoComum("094", "Banco FINAXIS") {}

    std::string CalcularDigitoNossoNumero(const TBolTitulo& t) const override {
        return regraP(Cart(t, 2) + NN(t, 10));
    }

    std::string GetCampoLivreCodigoBarra(const TBolTitulo& t) const override {
        return Ced(t, 12) + NN(t, 10) + Cart(t, 2) + "3";
    }
};

class BancoCaixa : public BancoComum {
public:
    BancoCaixa() : BancoComum("104", "Caixa Econ. Federal") {}

    std::string CalcularDigitoNossoNumero(const TBolTitulo& t) const override {
        return digito(modulo11(NN(t, 17), 9));
    }

    std::string GetCampoLivreCodigoBarra(const TBolTitulo& t) const override {
        const std::string nn = NN(t, 17);
        std::string campoLivre = t.Cedente.Cedente7posicoes ? Ced(t, 7) : Ced(t, 6) + DCed(t, 1);
        campoLivre += nn.substr(2, 3) + nn.substr(0, 1) + nn.substr(5, 3) + nn.substr(1, 1) + nn.substr(8, 9);
        return campoLivre + digito(modulo11(campoLivre, 9));
    }

protected:
    bool trocaArquivos() const override { return true; }
};

class BancoBradesco : public BancoComum {
public:
    BancoBradesco() : BancoComum("237", "BRADESCO S.A.") {}

    std::string CalcularDigitoNossoNumero(const TBolTitulo& t) const override {
        const std::string correspondente = trim(conta(t).BancoCorrespondente);
        if (correspondente == "320")
            // The printed digit weighs the last nine digits only; the bar code carries NN(11).
            return regraP(Cart(t, 2) + numero(conta(t).CodigoAgenciaCorrespondente, 2) +
                          numero(t.NossoNumero, 9));
        if (correspondente == "422")
            return regraP(Cart(t, 2) + nossoNumeroSafra(t));
        return regraP(Cart(t, 2) + NN(t, 11));
    }

    std::string GetCampoLivreCodigoBarra(const TBolTitulo& t) const override {
        const std::string correspondente = trim(conta(t).BancoCorrespondente);
        if (correspondente == "422")
            return Ag(t, 4) + Cart(t, 2) + nossoNumeroSafra(t) + Conta(t, 7) + "0";
        if (correspondente == "229" || correspondente == "707")
            return Ag(t, 4) + Cart(t, 2) + NN(t, 11) + Ced(t, 7) + "0";
        return Ag(t, 4) + Cart(t, 2) + NN(t, 11) + Conta(t, 7) + "0";
    }

protected:
    std::string usoBanco(const TBolTitulo& t) const override {
        const std::string uso = BancoComum::usoBanco(t);
        return uso.empty() && trim(conta(t).BancoCorrespondente) == "422" ? "CIP130" : uso;
    }

private:
    // Current year (2) + NN(8) + the Safra digit of NN(8): the eleven digits Bradesco carries for Safra.
    std::string nossoNumeroSafra(const TBolTitulo& t) const {
        const std::string ano = numero(std::to_string(DateTime::today().year()), 2);
        return ano + NN(t, 8) + digito(modulo11ZeroDaUm(NN(t, 8), 9));
    }
};

class BancoReal : public BancoComum {
public:
    BancoReal() : BancoComum("275", "Banco Real S.A.") {}

    std::string CalcularDigitoNossoNumero(const TBolTitulo& t) const override {
        return digito(modulo10(NN(t, 15) + Ag(t, 4) + Conta(t, 7)));
    }

    std::string GetCampoLivreCodigoBarra(const TBolTitulo& t) const override {
        return Ag(t, 4) + Conta(t, 7) + DConta(t, 1) + NN(t, 13);
    }

protected:
    std::string especieDocumento() const override { return ""; }
};

class BancoC6 : public BancoComum {
public:
    BancoC6() : BancoComum("336", "C6 BANK") {}

    std::string CalcularDigitoNossoNumero(const TBolTitulo& t) const override {
        const int d = 11 - modulo11Resto(Cart(t, 3) + NN(t, 10), 7);
        if (d == 10)
            return "P";
        if (d == 11)
            return "0";
        return digito(d);
    }

    std::string GetCampoLivreCodigoBarra(const TBolTitulo& t) const override {
        return Ced(t, 12) + NN(t, 10) + Cart(t, 2) + (t.TipoImpressaoBoleto != 0 ? "4" : "3");
    }
};

// Itaú and Indusval share one remittance and return layout; both exchange files through a codec.
class BancoItau : public BancoComum {
public:
    BancoItau() : BancoComum("341", "Banco Itaú S.A.") {}

    std::string CalcularDigitoNossoNumero(const TBolTitulo& t) const override {
        return digito(modulo10(Ag(t, 4) + Conta(t, 5) + Cart(t, 3) + NN(t, 8)));
    }

    std::string GetCampoLivreCodigoBarra(const TBolTitulo& t) const override {
        return Cart(t, 3) + NN(t, 8) + CalcularDigitoNossoNumero(t) + Ag(t, 4) + Conta(t, 5) +
               digito(modulo10(Ag(t, 4) + Conta(t, 5))) + "000";
    }

protected:
    bool trocaArquivos() const override { return true; }
};

class BancoSudameris : public BancoComum {
public:
    BancoSudameris() : BancoComum("347", "SUDAMERIS") {}

    std::string CalcularDigitoNossoNumero(const TBolTitulo& t) const override {
        // The printed digit weighs the last six digits only; the bar code carries the whole nosso número.
        return digito(modulo11(Cart(t, 2) + numero(t.NossoNumero, 6), 9));
    }

    std::string GetCampoLivreCodigoBarra(const TBolTitulo& t) const override {
        return Ag(t, 4) + Ced(t, 7) + digito(modulo10(NN(t, 13) + Ag(t, 4) + Ced(t, 7))) + NN(t, 13);
    }
};

class BancoRealAbnAmro : public BancoComum {
public:
    BancoRealAbnAmro() : BancoComum("356", "Banco Real ABN AMRO") {}

    std::string CalcularDigitoNossoNumero(const TBolTitulo& t) const override {
        return digito(modulo10(NN(t, 15) + Ag(t, 4) + Conta(t, 7)));
    }

    std::string GetCampoLivreCodigoBarra(const TBolTitulo& t) const override {
        return Ag(t, 4) + Conta(t, 7) + digito(modulo10(NN(t, 13) + Ag(t, 4) + Conta(t, 7))) + NN(t, 13);
    }
};

class BancoHsbc : public BancoComum {
public:
    BancoHsbc() : BancoComum("399", "HSBC") {}

    std::string CalcularDigitoNossoNumero(const TBolTitulo& t) const override {
        if (t.CobrancaRegistrada != 0)
            return digito(modulo11(NN(t, 10), 7));
        return digito(modulo11(t.NossoNumero, 9));
    }

    std::string GetCampoLivreCodigoBarra(const TBolTitulo& t) const override {
        if (t.CobrancaRegistrada != 0)
            return NN(t, 10) + digito(modulo11(NN(t, 10), 7)) + Ag(t, 4) + contaRegistrada(t) + "001";
        const std::string nn = trim(t.NossoNumero);
        const std::string semUltimosTres = nn.size() > 3 ? nn.substr(0, nn.size() - 3) : std::string();
        return Ced(t, 7) + campo(semUltimosTres, 13, "Nosso número sem os três últimos dígitos") +
               campo(t.DataJuliana, 4, "Data juliana") + "2";
    }

protected:
    std::string especieDocumento() const override { return ""; }

private:
    std::string contaRegistrada(const TBolTitulo& t) const {
        if (trim(conta(t).BancoCorrespondente) == "637" && trim(conta(t).DigitoConta).size() == 1)
            return Conta(t, 6) + DConta(t, 1);
        return Conta(t, 5) + DConta(t, 2);
    }
};

class BancoUnibanco : public BancoComum {
public:
    BancoUnibanco() : BancoComum("409", "UNIBANCO") {}

    std::string CalcularDigitoNossoNumero(const TBolTitulo& t) const override {
        return digito(modulo11(NN(t, 10), 9));
    }

    std::string GetCampoLivreCodigoBarra(const TBolTitulo& t) const override {
        const std::string d1 = digito(modulo11(NN(t, 10), 9));
        const std::string d2 = digito(modulo11("1" + NN(t, 10) + d1, 9));
        const DateTime& v = t.DataVencimento;
        const std::string vencimento = numero(std::to_string(v.year()), 2) +
                                       numero(std::to_string(v.month()), 2) +
                                       numero(std::to_string(v.day()), 2);
        return "04" + vencimento + Ag(t, 4) + DAg(t, 1) + NN(t, 10) + d1 + d2;
    }
};

class BancoSafra : public BancoComum {
public:
    BancoSafra() : BancoComum("422", "Banco Safra") {}

    std::string CalcularDigitoNossoNumero(const TBolTitulo& t) const override {
        return digito(modulo11ZeroDaUm(NN(t, 8), 9));
    }

    std::string GetCampoLivreCodigoBarra(const TBolTitulo& t) const override {
        return "7" + Ag(t, 5) + Conta(t, 8) + DCed(t, 1) + NN(t, 8) + CalcularDigitoNossoNumero(t) + "2";
    }
};

class BancoRural : public BancoComum {
public:
    BancoRural() : BancoComum("453", "BANCO RURAL") {}

    std::string CalcularDigitoNossoNumero(const TBolTitulo& t) const override {
        const int x = pesosFixos(Ag(t, 4) + contrato(t) + NN(t, 7));
        return digito(x == 0 ? 0 : 10 - x);
    }

    std::string GetCampoLivreCodigoBarra(const TBolTitulo& t) const override {
        return "0" + Ag(t, 3) + contrato(t) + NN(t, 7) + CalcularDigitoNossoNumero(t) + "000";
    }

protected:
    std::string textoCarteira(const TBolTitulo&) const override { return "CV"; }

private:
    // Contract type (2) + contract number (7) + contract digit (1).
    std::string contrato(const TBolTitulo& t) const {
        return campo(conta(t).TipoContrato, 2, "Tipo do contrato") +
               campo(conta(t).NumeroContrato, 7, "Número do contrato") +
               campo(conta(t).DigitoContrato, 1, "Dígito do contrato");
    }
};

class BancoBoston : public BancoComum {
public:
    BancoBoston() : BancoComum("479", "Bank Boston") {}

    std::string CalcularDigitoNossoNumero(const TBolTitulo& t) const override {
        return digito(modulo11(NN(t, 8), 9));
    }

    std::string GetCampoLivreCodigoBarra(const TBolTitulo& t) const override {
        return Ced(t, 9) + NN(t, 14) + CalcularDigitoNossoNumero(t) + "8";
    }
};

class BancoIndusval : public BancoComum {
public:
    BancoIndusval() : BancoComum("653", "Banco Indusval S. A. - Voiter") {}

    std::string CalcularDigitoNossoNumero(const TBolTitulo& t) const override {
        return digito(modulo10(NN(t, 8)));
    }

    std::string GetCampoLivreCodigoBarra(const TBolTitulo& t) const override {
        return "30000" + NN(t, 8) + Emp(t, 8) + "0000";
    }

protected:
    bool trocaArquivos() const override { return true; }
};

class BancoCitibank : public BancoComum {
public:
    BancoCitibank() : BancoComum("745", "CITIBANK") {}

    std::string CalcularDigitoNossoNumero(const TBolTitulo& t) const override {
        return digito(modulo11(NN(t, 11), 9));
    }

    std::string GetCampoLivreCodigoBarra(const TBolTitulo& t) const override {
        return "3" + Cart(t, 3) + Conv(t, 9) + NN(t, 11) + CalcularDigitoNossoNumero(t);
    }
};

class BancoSicredi : public BancoComum {
public:
    BancoSicredi() : BancoComum("748", "SICREDI") {}

    std::string CalcularDigitoNossoNumero(const TBolTitulo& t) const override {
        return digito(modulo11(Ag(t, 4) + Posto(t, 2) + beneficiario(t) + NN(t, 8), 9));
    }

    std::string GetCampoLivreCodigoBarra(const TBolTitulo& t) const override {
        std::string campoLivre = t.CobrancaRegistrada == 1 ? "1" : "3";
        campoLivre += Cart(t, 1) + NN(t, 8) + CalcularDigitoNossoNumero(t) + Ag(t, 4) + Posto(t, 2) +
                      beneficiario(t) + "10";
        return campoLivre + digito(modulo11(campoLivre, 9));
    }

private:
    // Ced(5), or Conta(5) for a beneficiary without a code.
    std::string beneficiario(const TBolTitulo& t) const {
        const std::string codigo = Ced(t, 5);
        return codigo == "00000" ? Conta(t, 5) : codigo;
    }
};

class BancoSicoob : public BancoComum {
public:
    BancoSicoob() : BancoComum("756", "SICOOB") {}

    std::string CalcularDigitoNossoNumero(const TBolTitulo& t) const override {
        static constexpr int kPesos[] = {3, 1, 9, 7};
        const std::string digitos = Ag(t, 4) + Ced(t, 9) + DCed(t, 1) + NN(t, 7);
        int soma = 0;
        for (std::size_t i = 0; i < digitos.size(); ++i)
            soma += (digitos[i] >= '0' && digitos[i] <= '9' ? digitos[i] - '0' : 0) * kPesos[i % 4];
        const int resto = soma % 11;
        return digito(resto > 1 ? 11 - resto : 0);
    }

    std::string GetCampoLivreCodigoBarra(const TBolTitulo& t) const override {
        std::string codigo = trim(t.Cedente.CodigoCedente);
        codigo.erase(0, codigo.find_first_not_of('0') == std::string::npos ? codigo.size()
                                                                           : codigo.find_first_not_of('0'));
        return Cart(t, 1) + Ag(t, 4) + Cart(t, 2) + campo(codigo, 6, "Código do cedente") + DCed(t, 1) +
               NN(t, 7) + CalcularDigitoNossoNumero(t) + parcela(t);
    }

private:
    // The installment, left-aligned in three positions and padded with zeros on the right.
    std::string parcela(const TBolTitulo& t) const {
        const std::string valor = trim(t.Parcela);
        if (valor.size() > 3 || (!valor.empty() && !somenteDigitos(valor)))
            throw Erro(formatarMensagem("Parcela \"%s\" inválida para o banco %s: informe até 3 dígitos",
                                        {valor, codigo()}));
        return formatarCampo(valor, 3, Alinhamento::Esquerda, '0');
    }
};

template <typename Familia> void registrarFamilia(const std::string& codigo, const std::string& nome) {
    BancoRegistry::registrar(BancoRegistry::nomeClasse(codigo),
                             [codigo, nome] { return std::make_unique<Familia>(codigo, nome); });
}

} // namespace

} // namespace boleto::banks

namespace boleto {

void registerBanks() {
    using namespace banks;
    registrarBanco<BancoDoBrasil>("001");
    registrarBanco<BancoDoNordeste>("004");
    registrarBanco<BancoBanestes>("021");
    registrarBanco<BancoSantander>("033");
    registrarBanco<BancoFinaxis>("094");
    registrarBanco<BancoCaixa>("104");
    registrarFamilia<BancoRegraPCarteiraConta>("133", "CRESOL");
    registrarFamilia<BancoAgenciaCarteiraConvenio>("212", " Banco Original S/A");
    registrarFamilia<BancoAgenciaCarteiraConvenio>("224", "BANCO FIBRA");
    registrarBanco<BancoBradesco>("237");
    registrarFamilia<BancoAgenciaCarteiraConvenio>("246", "ABC do Brasil");
    registrarFamilia<BancoRegraPCarteiraConta>("274", "Banco BMP");
    registrarBanco<BancoReal>("275");
    registrarFamilia<BancoRegraPCarteiraConta>("329", "QI SCD");
    registrarBanco<BancoC6>("336");
    registrarBanco<BancoItau>("341");
    registrarBanco<BancoSudameris>("347");
    registrarBanco<BancoRealAbnAmro>("356");
    registrarBanco<BancoHsbc>("399");
    registrarBanco<BancoUnibanco>("409");
    registrarBanco<BancoSafra>("422");
    registrarBanco<BancoRural>("453");
    registrarFamilia<BancoRegraPCarteiraConta>("457", "UY3");
    registrarBanco<BancoBoston>("479");
    registrarFamilia<BancoAgenciaCarteiraConvenio>("594", "ASA SCD.");
    registrarFamilia<BancoAgenciaCarteiraConvenio>("604", "BANCO INDUSTRIAL DO BRASIL");
    registrarFamilia<BancoAgenciaCarteiraConvenio>("643", "Banco Pine S/A");
    registrarBanco<BancoIndusval>("653");
    registrarFamilia<BancoAgenciaCarteiraConvenio>("707", "DAYCOVAL");
    registrarBanco<BancoCitibank>("745");
    registrarBanco<BancoSicredi>("748");
    registrarBanco<BancoSicoob>("756");
}

} // namespace boleto
