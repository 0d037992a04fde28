// The rules of each bank: name, nosso-número check digit, free field of the bar code and printed texts.

#include "boleto/engine/banks.h"

#include "boleto/engine/banks/common_bank.h"
#include "boleto/engine/check_digits.h"
#include "boleto/engine/date_time.h"
#include "boleto/engine/errors.h"

namespace boleto::banks {

namespace {

// Banks whose free field is Ag(4) + Cart(3) + Conv(7) + NN(10) + DV, DV = mod 10 of Ag(4) + Cart(3) + NN(10).
class BranchWalletAgreementBank : public CommonBank {
public:
    using CommonBank::CommonBank;

    // Mod 10 over 17 digits: the agency, wallet and nosso número that sit in the free field,
    // without the agreement.
    std::string CalcularDigitoNossoNumero(const TBolTitulo& t) const override {
        return checkDigitText(mod10(Ag(t, 4) + Cart(t, 3) + NN(t, 10)));
    }

    std::string GetCampoLivreCodigoBarra(const TBolTitulo& t) const override {
        // 4 + 3 + 7 + 10 + 1 = 25 positions, the free field's full width.
        return Ag(t, 4) + Cart(t, 3) + Conv(t, 7) + NN(t, 10) + CalcularDigitoNossoNumero(t);
    }
};

// Banks whose check digit is the P rule over Cart(2) + NN(11) and whose free field is
// Ag(4) + Cart(2) + NN(11) + Conta(7) + "0".
class RulePWalletAccountBank : public CommonBank {
public:
    using CommonBank::CommonBank;

    std::string CalcularDigitoNossoNumero(const TBolTitulo& t) const override {
        // The digit covers 13 digits, wallet first, and leaves out agency and account.
        return ruleP(Cart(t, 2) + NN(t, 11));
    }

    std::string GetCampoLivreCodigoBarra(const TBolTitulo& t) const override {
        // 4 + 2 + 11 + 7 + 1 = 25; the trailing zero is fixed, not computed.
        return Ag(t, 4) + Cart(t, 2) + NN(t, 11) + Conta(t, 7) + "0";
    }
};

class BancoDoBrasilBank : public CommonBank {
public:
    BancoDoBrasilBank() : CommonBank("001", "Banco do Brasil SA") {}

    std::string CalcularDigitoNossoNumero(const TBolTitulo& t) const override {
        // With a seven-digit agreement the digit covers NN(17), otherwise NN(11), matching the
        // width the free field then uses.
        return checkDigitText(mod11(hasSevenDigitAgreement(t) ? NN(t, 17) : NN(t, 11), 9));
    }

    std::string GetCampoLivreCodigoBarra(const TBolTitulo& t) const override {
        // Both shapes give 25 digits: six zeros + NN(17) + Cart(2), or NN(11) + Ag(4) + Ced(8) +
        // Cart(2).
        if (hasSevenDigitAgreement(t))
            return "000000" + NN(t, 17) + Cart(t, 2);
        return NN(t, 11) + Ag(t, 4) + Ced(t, 8) + Cart(t, 2);
    }

protected:
    // Only the value 1 prints the digit; any other value, zero included, leaves it off the slip.
    bool printsNossoNumeroDigit(const TBolTitulo& t) const override {
        return accountOf(t).ImprimirDigitoBoleto == 1;
    }

private:
    static bool hasSevenDigitAgreement(const TBolTitulo& t) {
        // The trimmed length picks the layout, so " 1234567 " counts as seven.
        return trim(t.Cedente.CodigoConvenio).size() == 7;
    }
};

class BancoDoNordesteBank : public CommonBank {
public:
    BancoDoNordesteBank() : CommonBank("004", "BANCO DO NORDESTE") {}

    std::string CalcularDigitoNossoNumero(const TBolTitulo& t) const override {
        return checkDigitText(mod11(NN(t, 7), 9));
    }

    std::string GetCampoLivreCodigoBarra(const TBolTitulo& t) const override {
        // 4 + 7 + 1 + 7 + 1 + 2 + 3 = 25; the nosso-número digit is the one
        // CalcularDigitoNossoNumero returns, so slip and bar code agree.
        return Ag(t, 4) + Conta(t, 7) + DConta(t, 1) + NN(t, 7) + CalcularDigitoNossoNumero(t) + Cart(t, 2) +
               "000";
    }
};

// The two ASBACE digits over the first 23 digits of Banestes' free field.
std::string asbaceDigits(const std::string& digitos) {
    // The first digit comes from mod10Luhn over the 23 digits; the second comes from a mod 11
    // remainder over those digits followed by the first.
    int d1 = mod10Luhn(digitos);
    int resto = mod11Remainder(digitos + checkDigitText(d1), 7);
    if (resto == 1) {
        // d1 weighs 2, so raising it moves the remainder off 1 (to 3, or to 5 when 9 wraps to 0).
        d1 = (d1 + 1) % 10;
        resto = mod11Remainder(digitos + checkDigitText(d1), 7);
    }
    // Remainders 0 and 1 pass through unchanged; a remainder r of 2 or more gives 11 - r, so 4
    // gives 7.
    const int d2 = resto > 1 ? 11 - resto : resto;
    return checkDigitText(d1) + checkDigitText(d2);
}

class BanestesBank : public CommonBank {
public:
    BanestesBank() : CommonBank("021", "BANESTES") {}

    std::string CalcularDigitoNossoNumero(const TBolTitulo& t) const override {
        const std::string nn = NN(t, 8);
        const int d1 = mod11(nn, 9);
        // The second digit is taken over the nosso número followed by the first, so any change to
        // the first also changes the second.
        const int d2 = mod11(nn + checkDigitText(d1), 10);
        return checkDigitText(d1) + checkDigitText(d2);
    }

    std::string GetCampoLivreCodigoBarra(const TBolTitulo& t) const override {
        // Account and digit are trimmed and joined, so "1234" and "5" become "12345" before being
        // widened to 11 digits as one field.
        const std::string contaComDigito = trim(accountOf(t).NumeroConta) + trim(accountOf(t).DigitoConta);
        // 8 + 11 + 1 + 3 gives the 23 digits asbaceDigits needs, and its two digits bring the
        // field to 25; "021" repeats this class's own bank code.
        const std::string base = NN(t, 8) + field(contaComDigito, 11, "Conta com dígito") + "4" + "021";
        return base + asbaceDigits(base);
    }
};

class SantanderBank : public CommonBank {
public:
    SantanderBank() : CommonBank("033", "Santander") {}

    std::string CalcularDigitoNossoNumero(const TBolTitulo& t) const override {
        // A value of up to seven digits uses NN(7) and a longer one uses NN(12), so a value of 13
        // digits raises.
        return checkDigitText(mod11(longNossoNumero(t) ? NN(t, 12) : NN(t, 7), 9));
    }

    std::string GetCampoLivreCodigoBarra(const TBolTitulo& t) const override {
        // A short value is widened to 12 positions by five zeros, so "1234567" becomes
        // "000001234567"; 1 + 7 + 12 + 1 + 1 + 3 = 25.
        const std::string nn = longNossoNumero(t) ? NN(t, 12) : "00000" + NN(t, 7);
        return "9" + Ced(t, 7) + nn + CalcularDigitoNossoNumero(t) + "0" + Cart(t, 3);
    }

private:
    // The trimmed length decides, and a value of exactly seven digits counts as short.
    static bool longNossoNumero(const TBolTitulo& t) { return trim(t.NossoNumero).size() > 7; }
};

class FinaxisBank : public CommonBank {
public:
    FinaxisBank() : CommonBank("094", "Banco FINAXIS") {}

    std::string CalcularDigitoNossoNumero(const TBolTitulo& t) const override {
        return ruleP(Cart(t, 2) + NN(t, 10));
    }

    std::string GetCampoLivreCodigoBarra(const TBolTitulo& t) const override {
        // 12 + 10 + 2 + 1 = 25; the nosso-número digit does not enter this bar code.
        return Ced(t, 12) + NN(t, 10) + Cart(t, 2) + "3";
    }
};

class CaixaBank : public CommonBank {
public:
    CaixaBank() : CommonBank("104", "Caixa Econ. Federal") {}

    std::string CalcularDigitoNossoNumero(const TBolTitulo& t) const override {
        return checkDigitText(mod11(NN(t, 17), 9));
    }

    std::string GetCampoLivreCodigoBarra(const TBolTitulo& t) const override {
        const std::string nn = NN(t, 17);
        // The beneficiary takes seven positions either way: seven digits of code, or six digits
        // plus its own check digit, as the Cedente7posicoes flag chooses.
        std::string campoLivre = t.Cedente.Cedente7posicoes ? Ced(t, 7) : Ced(t, 6) + DCed(t, 1);
        // NN(17) is reordered as positions 3-5, 1, 6-8, 2 and 9-17; 12345678901234567 becomes 345
        // 1 678 2 901234567, still 17 digits.
        campoLivre += nn.substr(2, 3) + nn.substr(0, 1) + nn.substr(5, 3) + nn.substr(1, 1) + nn.substr(8, 9);
        // The closing digit is mod 11 over the 24 digits just built, completing 25.
        return campoLivre + checkDigitText(mod11(campoLivre, 9));
    }

protected:
    // Answering true lets the inherited GerarRemessa and LerRetorno reach the codec for this code.
    bool exchangesFiles() const override { return true; }
};

class BradescoBank : public CommonBank {
public:
    BradescoBank() : CommonBank("237", "BRADESCO S.A.") {}

    std::string CalcularDigitoNossoNumero(const TBolTitulo& t) const override {
        // The correspondent code is trimmed and compared as text, so " 320 " matches "320" but
        // "0320" does not.
        const std::string correspondente = trim(accountOf(t).BancoCorrespondente);
        if (correspondente == "320")
            // The printed digit weighs the last nine digits only; the bar code carries NN(11).
            return ruleP(Cart(t, 2) + zeroPadded(accountOf(t).CodigoAgenciaCorrespondente, 2) +
                         zeroPadded(t.NossoNumero, 9));
        if (correspondente == "422")
            return ruleP(Cart(t, 2) + safraNossoNumero(t));
        // Any other correspondent value, empty included, uses the P rule over Cart(2) + NN(11).
        return ruleP(Cart(t, 2) + NN(t, 11));
    }

    std::string GetCampoLivreCodigoBarra(const TBolTitulo& t) const override {
        const std::string correspondente = trim(accountOf(t).BancoCorrespondente);
        // The correspondent decides the free field: 422 uses the eleven-digit Safra nosso número,
        // 229 and 707 use the beneficiary code in place of the account, and any other value uses
        // the account.
        if (correspondente == "422")
            return Ag(t, 4) + Cart(t, 2) + safraNossoNumero(t) + Conta(t, 7) + "0";
        if (correspondente == "229" || correspondente == "707")
            return Ag(t, 4) + Cart(t, 2) + NN(t, 11) + Ced(t, 7) + "0";
        return Ag(t, 4) + Cart(t, 2) + NN(t, 11) + Conta(t, 7) + "0";
    }

protected:
    std::string bankUse(const TBolTitulo& t) const override {
        const std::string uso = CommonBank::bankUse(t);
        // The fixed text is used only when the base class returns an empty text and the
        // correspondent is 422; a non-empty base value is kept.
        return uso.empty() && trim(accountOf(t).BancoCorrespondente) == "422" ? "CIP130" : uso;
    }

private:
    // Current year (2) + NN(8) + the Safra digit of NN(8): the eleven digits Bradesco carries for Safra.
    std::string safraNossoNumero(const TBolTitulo& t) const {
        // The year comes from today's date, not from a date on the title, so the same title built
        // in different years gives different digits.
        const std::string ano = zeroPadded(std::to_string(DateTime::today().year()), 2);
        return ano + NN(t, 8) + checkDigitText(mod11ZeroGivesOne(NN(t, 8), 9));
    }
};

class RealBank : public CommonBank {
public:
    RealBank() : CommonBank("275", "Banco Real S.A.") {}

    std::string CalcularDigitoNossoNumero(const TBolTitulo& t) const override {
        // The digit covers NN(15) + Ag(4) + Conta(7), 26 digits.
        return checkDigitText(mod10(NN(t, 15) + Ag(t, 4) + Conta(t, 7)));
    }

    std::string GetCampoLivreCodigoBarra(const TBolTitulo& t) const override {
        // 4 + 7 + 1 + 13 = 25, with the account's own digit in the middle position.
        return Ag(t, 4) + Conta(t, 7) + DConta(t, 1) + NN(t, 13);
    }

protected:
    // Returns an empty document kind in place of the base class's text.
    std::string documentKind() const override { return ""; }
};

class C6Bank : public CommonBank {
public:
    C6Bank() : CommonBank("336", "C6 BANK") {}

    std::string CalcularDigitoNossoNumero(const TBolTitulo& t) const override {
        // A remainder of 0 gives 11, written as 0; a remainder of 1 gives 10, written as the
        // letter P; any other remainder r gives 11 - r, so 3 gives 8.
        const int d = 11 - mod11Remainder(Cart(t, 3) + NN(t, 10), 7);
        if (d == 10)
            return "P";
        if (d == 11)
            return "0";
        return checkDigitText(d);
    }

    std::string GetCampoLivreCodigoBarra(const TBolTitulo& t) const override {
        // 12 + 10 + 2 + 1 = 25; the last position is 4 when TipoImpressaoBoleto is non-zero and 3
        // when it is zero.
        return Ced(t, 12) + NN(t, 10) + Cart(t, 2) + (t.TipoImpressaoBoleto != 0 ? "4" : "3");
    }
};

// Itaú and Indusval share one remittance and return layout; both exchange files through a codec.
class ItauBank : public CommonBank {
public:
    ItauBank() : CommonBank("341", "Banco Itaú S.A.") {}

    std::string CalcularDigitoNossoNumero(const TBolTitulo& t) const override {
        // Mod 10 over 20 digits: agency, five-digit account, wallet and nosso número.
        return checkDigitText(mod10(Ag(t, 4) + Conta(t, 5) + Cart(t, 3) + NN(t, 8)));
    }

    std::string GetCampoLivreCodigoBarra(const TBolTitulo& t) const override {
        // 3 + 8 + 1 + 4 + 5 + 1 + 3 = 25; the second mod 10 digit covers only agency and account.
        return Cart(t, 3) + NN(t, 8) + CalcularDigitoNossoNumero(t) + Ag(t, 4) + Conta(t, 5) +
               checkDigitText(mod10(Ag(t, 4) + Conta(t, 5))) + "000";
    }

protected:
    // Codes 104, 341 and 653 answer true here, so only they reach a codec.
    bool exchangesFiles() const override { return true; }
};

class SudamerisBank : public CommonBank {
public:
    SudamerisBank() : CommonBank("347", "SUDAMERIS") {}

    std::string CalcularDigitoNossoNumero(const TBolTitulo& t) const override {
        // The printed digit weighs the last six digits only; the bar code carries the whole nosso número.
        return checkDigitText(mod11(Cart(t, 2) + zeroPadded(t.NossoNumero, 6), 9));
    }

    std::string GetCampoLivreCodigoBarra(const TBolTitulo& t) const override {
        // 4 + 7 + 1 + 13 = 25; the middle digit is mod 10 over nosso número, agency and
        // beneficiary code, separate from CalcularDigitoNossoNumero.
        return Ag(t, 4) + Ced(t, 7) + checkDigitText(mod10(NN(t, 13) + Ag(t, 4) + Ced(t, 7))) + NN(t, 13);
    }
};

class RealAbnAmroBank : public CommonBank {
public:
    RealAbnAmroBank() : CommonBank("356", "Banco Real ABN AMRO") {}

    std::string CalcularDigitoNossoNumero(const TBolTitulo& t) const override {
        // Uses the same digit rule as class RealBank; only the free field differs.
        return checkDigitText(mod10(NN(t, 15) + Ag(t, 4) + Conta(t, 7)));
    }

    std::string GetCampoLivreCodigoBarra(const TBolTitulo& t) const override {
        // A computed digit sits in the position where class RealBank puts DigitoConta, so the
        // account digit does not enter this bar code.
        return Ag(t, 4) + Conta(t, 7) + checkDigitText(mod10(NN(t, 13) + Ag(t, 4) + Conta(t, 7))) + NN(t, 13);
    }
};

class HsbcBank : public CommonBank {
public:
    HsbcBank() : CommonBank("399", "HSBC") {}

    std::string CalcularDigitoNossoNumero(const TBolTitulo& t) const override {
        // A non-zero CobrancaRegistrada uses NN(10); otherwise the stored nosso número goes in as
        // it is, neither trimmed nor widened.
        if (t.CobrancaRegistrada != 0)
            return checkDigitText(mod11(NN(t, 10), 7));
        return checkDigitText(mod11(t.NossoNumero, 9));
    }

    std::string GetCampoLivreCodigoBarra(const TBolTitulo& t) const override {
        if (t.CobrancaRegistrada != 0)
            return NN(t, 10) + checkDigitText(mod11(NN(t, 10), 7)) + Ag(t, 4) + registeredAccount(t) + "001";
        const std::string nn = trim(t.NossoNumero);
        // The last three digits are dropped, so "1234567890" keeps "1234567"; a value of three
        // digits or fewer leaves an empty text.
        const std::string semUltimosTres = nn.size() > 3 ? nn.substr(0, nn.size() - 3) : std::string();
        // 7 + 13 + 4 + 1 = 25, with the Julian date in four positions.
        return Ced(t, 7) + field(semUltimosTres, 13, "Nosso número sem os três últimos dígitos") +
               field(t.DataJuliana, 4, "Data juliana") + "2";
    }

protected:
    std::string documentKind() const override { return ""; }

private:
    std::string registeredAccount(const TBolTitulo& t) const {
        // With correspondent 637 and a one-digit account digit the split is six plus one;
        // otherwise it is five plus two, and a one-digit DigitoConta gets a leading zero.
        if (trim(accountOf(t).BancoCorrespondente) == "637" && trim(accountOf(t).DigitoConta).size() == 1)
            return Conta(t, 6) + DConta(t, 1);
        return Conta(t, 5) + DConta(t, 2);
    }
};

class UnibancoBank : public CommonBank {
public:
    UnibancoBank() : CommonBank("409", "UNIBANCO") {}

    std::string CalcularDigitoNossoNumero(const TBolTitulo& t) const override {
        return checkDigitText(mod11(NN(t, 10), 9));
    }

    std::string GetCampoLivreCodigoBarra(const TBolTitulo& t) const override {
        // d1 repeats CalcularDigitoNossoNumero; d2 covers a leading 1, the nosso número and d1, so
        // the field ends in two chained digits.
        const std::string d1 = checkDigitText(mod11(NN(t, 10), 9));
        const std::string d2 = checkDigitText(mod11("1" + NN(t, 10) + d1, 9));
        const DateTime& v = t.DataVencimento;
        // Month and day go through zeroPadded to two places, so March becomes 03.
        const std::string vencimento = zeroPadded(std::to_string(v.year()), 2) +
                                       zeroPadded(std::to_string(v.month()), 2) +
                                       zeroPadded(std::to_string(v.day()), 2);
        return "04" + vencimento + Ag(t, 4) + DAg(t, 1) + NN(t, 10) + d1 + d2;
    }
};

class SafraBank : public CommonBank {
public:
    SafraBank() : CommonBank("422", "Banco Safra") {}

    std::string CalcularDigitoNossoNumero(const TBolTitulo& t) const override {
        return checkDigitText(mod11ZeroGivesOne(NN(t, 8), 9));
    }

    std::string GetCampoLivreCodigoBarra(const TBolTitulo& t) const override {
        // 1 + 5 + 8 + 1 + 8 + 1 + 1 = 25, using the beneficiary's check digit, not the account's.
        return "7" + Ag(t, 5) + Conta(t, 8) + DCed(t, 1) + NN(t, 8) + CalcularDigitoNossoNumero(t) + "2";
    }
};

class RuralBank : public CommonBank {
public:
    RuralBank() : CommonBank("453", "BANCO RURAL") {}

    std::string CalcularDigitoNossoNumero(const TBolTitulo& t) const override {
        // Agency, contract and nosso número (21 digits) go through fixedWeights; the digit is 10
        // minus the result, or 0 when the result is 0, so 3 gives 7.
        const int x = fixedWeights(Ag(t, 4) + contract(t) + NN(t, 7));
        return checkDigitText(x == 0 ? 0 : 10 - x);
    }

    std::string GetCampoLivreCodigoBarra(const TBolTitulo& t) const override {
        // The free field takes Ag(3) while the digit uses Ag(4); 1 + 3 + 10 + 7 + 1 + 3 = 25.
        return "0" + Ag(t, 3) + contract(t) + NN(t, 7) + CalcularDigitoNossoNumero(t) + "000";
    }

protected:
    // Prints CV as the wallet text, whatever the title's wallet.
    std::string walletText(const TBolTitulo&) const override { return "CV"; }

private:
    // Contract type (2) + contract number (7) + contract digit (1).
    std::string contract(const TBolTitulo& t) const {
        // Three fields checked at their own widths, ten digits in all.
        return field(accountOf(t).TipoContrato, 2, "Tipo do contrato") +
               field(accountOf(t).NumeroContrato, 7, "Número do contrato") +
               field(accountOf(t).DigitoContrato, 1, "Dígito do contrato");
    }
};

class BostonBank : public CommonBank {
public:
    BostonBank() : CommonBank("479", "Bank Boston") {}

    std::string CalcularDigitoNossoNumero(const TBolTitulo& t) const override {
        return checkDigitText(mod11(NN(t, 8), 9));
    }

    std::string GetCampoLivreCodigoBarra(const TBolTitulo& t) const override {
        // 9 + 14 + 1 + 1 = 25; the digit weighs NN(8) while this field carries the value widened
        // to 14.
        return Ced(t, 9) + NN(t, 14) + CalcularDigitoNossoNumero(t) + "8";
    }
};

class IndusvalBank : public CommonBank {
public:
    IndusvalBank() : CommonBank("653", "Banco Indusval S. A. - Voiter") {}

    std::string CalcularDigitoNossoNumero(const TBolTitulo& t) const override {
        return checkDigitText(mod10(NN(t, 8)));
    }

    std::string GetCampoLivreCodigoBarra(const TBolTitulo& t) const override {
        // 5 + 8 + 8 + 4 = 25; no check digit enters this bar code.
        return "30000" + NN(t, 8) + Emp(t, 8) + "0000";
    }

protected:
    bool exchangesFiles() const override { return true; }
};

class Citibank : public CommonBank {
public:
    Citibank() : CommonBank("745", "CITIBANK") {}

    std::string CalcularDigitoNossoNumero(const TBolTitulo& t) const override {
        return checkDigitText(mod11(NN(t, 11), 9));
    }

    std::string GetCampoLivreCodigoBarra(const TBolTitulo& t) const override {
        // 1 + 3 + 9 + 11 + 1 = 25.
        return "3" + Cart(t, 3) + Conv(t, 9) + NN(t, 11) + CalcularDigitoNossoNumero(t);
    }
};

class SicrediBank : public CommonBank {
public:
    SicrediBank() : CommonBank("748", "SICREDI") {}

    std::string CalcularDigitoNossoNumero(const TBolTitulo& t) const override {
        // The digit covers agency, post, beneficiary and nosso número, 19 digits.
        return checkDigitText(mod11(Ag(t, 4) + Posto(t, 2) + beneficiary(t) + NN(t, 8), 9));
    }

    std::string GetCampoLivreCodigoBarra(const TBolTitulo& t) const override {
        // Only a CobrancaRegistrada of 1 gives 1; any other value gives 3.
        std::string campoLivre = t.CobrancaRegistrada == 1 ? "1" : "3";
        campoLivre += Cart(t, 1) + NN(t, 8) + CalcularDigitoNossoNumero(t) + Ag(t, 4) + Posto(t, 2) +
                      beneficiary(t) + "10";
        // The closing digit is mod 11 over the 24 digits before it.
        return campoLivre + checkDigitText(mod11(campoLivre, 9));
    }

private:
    // Ced(5), or Conta(5) for a beneficiary without a code.
    std::string beneficiary(const TBolTitulo& t) const {
        const std::string codigo = Ced(t, 5);
        // A code that reads 00000 at five digits falls back to the account.
        return codigo == "00000" ? Conta(t, 5) : codigo;
    }
};

class SicoobBank : public CommonBank {
public:
    SicoobBank() : CommonBank("756", "SICOOB") {}

    std::string CalcularDigitoNossoNumero(const TBolTitulo& t) const override {
        // The weights repeat every four digits: positions 1, 5, 9 and so on weigh 3, positions 2,
        // 6, 10 and so on weigh 1, across all 21 digits.
        static constexpr int kPesos[] = {3, 1, 9, 7};
        const std::string digitos = Ag(t, 4) + Ced(t, 9) + DCed(t, 1) + NN(t, 7);
        int soma = 0;
        for (std::size_t i = 0; i < digitos.size(); ++i)
            soma += (digitos[i] >= '0' && digitos[i] <= '9' ? digitos[i] - '0' : 0) * kPesos[i % 4];
        const int resto = soma % 11;
        // Remainders 0 and 1 give 0; any other remainder r gives 11 - r, so 4 gives 7.
        return checkDigitText(resto > 1 ? 11 - resto : 0);
    }

    std::string GetCampoLivreCodigoBarra(const TBolTitulo& t) const override {
        std::string codigo = trim(t.Cedente.CodigoCedente);
        // Leading zeros are stripped so that a code stored wider, such as 000123456, fits six
        // positions as 123456; a code of only zeros becomes empty.
        codigo.erase(0, codigo.find_first_not_of('0') == std::string::npos ? codigo.size()
                                                                           : codigo.find_first_not_of('0'));
        // 1 + 4 + 2 + 6 + 1 + 7 + 1 + 3 = 25; the wallet appears twice, at one digit and at two.
        return Cart(t, 1) + Ag(t, 4) + Cart(t, 2) + field(codigo, 6, "Código do cedente") + DCed(t, 1) +
               NN(t, 7) + CalcularDigitoNossoNumero(t) + instalment(t);
    }

private:
    // The installment, left-aligned in three positions and padded with zeros on the right.
    std::string instalment(const TBolTitulo& t) const {
        const std::string valor = trim(t.Parcela);
        // Accepts an empty value or up to three digits; a fourth character or any non-digit raises
        // with the trimmed value and the bank code.
        if (valor.size() > 3 || (!valor.empty() && !isAllDigits(valor)))
            throw Error(formatMessage("Parcela \"%s\" inválida para o banco %s: informe até 3 dígitos",
                                      {valor, code()}));
        // So 1 becomes 100 and 12 becomes 120.
        return formatField(valor, 3, Alignment::Left, '0');
    }
};

template <typename Familia> void registerFamily(const std::string& codigo, const std::string& nome) {
    // The lambda captures code and name by value, so each create builds a new object for that
    // code; add replaces any earlier entry under the same name.
    BankRegistry::add(BankRegistry::className(codigo),
                      [codigo, nome] { return std::make_unique<Familia>(codigo, nome); });
}

} // namespace

} // namespace boleto::banks

namespace boleto {

// Each entry is keyed by the class name built from its code, so the order of these calls does not
// matter; family entries take their bank name from this list.
void registerBanks() {
    using namespace banks;
    registerBank<BancoDoBrasilBank>("001");
    registerBank<BancoDoNordesteBank>("004");
    registerBank<BanestesBank>("021");
    registerBank<SantanderBank>("033");
    registerBank<FinaxisBank>("094");
    registerBank<CaixaBank>("104");
    registerFamily<RulePWalletAccountBank>("133", "CRESOL");
    registerFamily<BranchWalletAgreementBank>("212", " Banco Original S/A");
    registerFamily<BranchWalletAgreementBank>("224", "BANCO FIBRA");
    registerBank<BradescoBank>("237");
    registerFamily<BranchWalletAgreementBank>("246", "ABC do Brasil");
    registerFamily<RulePWalletAccountBank>("274", "Banco BMP");
    registerBank<RealBank>("275");
    registerFamily<RulePWalletAccountBank>("329", "QI SCD");
    registerBank<C6Bank>("336");
    registerBank<ItauBank>("341");
    registerBank<SudamerisBank>("347");
    registerBank<RealAbnAmroBank>("356");
    registerBank<HsbcBank>("399");
    registerBank<UnibancoBank>("409");
    registerBank<SafraBank>("422");
    registerBank<RuralBank>("453");
    registerFamily<RulePWalletAccountBank>("457", "UY3");
    registerBank<BostonBank>("479");
    registerFamily<BranchWalletAgreementBank>("594", "ASA SCD.");
    registerFamily<BranchWalletAgreementBank>("604", "BANCO INDUSTRIAL DO BRASIL");
    registerFamily<BranchWalletAgreementBank>("643", "Banco Pine S/A");
    registerBank<IndusvalBank>("653");
    registerFamily<BranchWalletAgreementBank>("707", "DAYCOVAL");
    registerBank<Citibank>("745");
    registerBank<SicrediBank>("748");
    registerBank<SicoobBank>("756");
}

} // namespace boleto
