#pragma once

// The bank-slip title model: a title (TBolTitulo) with its beneficiary, payer and bank account, and a batch
// of titles (TBolCobranca) for remittance and return files.
//
// Parts are owned by value: a title owns its beneficiary, payer, guarantor, instruction lines and Pix
// data, and copying a title copies all of them. The parts few titles fill (guarantor and Pix data) are
// held in OnDemand: read through -> or *, written through edit(). Amounts are boleto::Currency (fixed
// point, four decimals); dates are boleto::DateTime, whose zero value means "not set".
//
// Where the members are defined:
//   - varno_boleto_model (model.cpp): TBolBanco, TBolTitulo::CodigoBarra, LinhaDigitavel and
//     CalcularDigitoNossoNumero;
//   - varno_boleto (slip_printer.cpp): TBolTitulo::Visualizar, Imprimir and GerarPDF;
//   - varno_cnab: TBolCobranca::GerarRemessa, LerRetorno and GerarRelatorio.

#include "boleto/engine/currency.h"
#include "boleto/engine/date_time.h"
#include "boleto/engine/on_demand.h"

#include <string>
#include <string_view>
#include <vector>

namespace boleto {

// What a title asks of the bank (toRemessa...) or what the bank reports about it (toRetorno...).
enum TTipoOcorrencia {
    toRemessaRegistrar,
    toRemessaBaixar,
    toRemessaDebitarEmConta,
    toRemessaConcederAbatimento,
    toRemessaCancelarAbatimento,
    toRemessaConcederDesconto,
    toRemessaCancelarDesconto,
    toRemessaAlterarVencimento,
    toRemessaProtestar,
    toRemessaCancelarInstrucaoProtesto,
    toRemessaDispensarJuros,
    toRemessaAlterarNomeEnderecoSacado,
    toRemessaAlterarNumeroControle,
    toRemessaOutrasOcorrencias,

    toRetornoRegistroConfirmado,
    toRetornoRegistroRecusado,
    toRetornoComandoRecusado,
    toRetornoLiquidado,
    toRetornoLiquidadoEmCartorio,
    toRetornoLiquidadoParcialmente,
    toRetornoLiquidadoSaldoRestante,
    toRetornoLiquidadoSemRegistro,
    toRetornoLiquidadoPorConta,
    toRetornoBaixaSolicitada,
    toRetornoBaixado,
    toRetornoBaixadoPorDevolucao,
    toRetornoBaixadoFrancoPagamento,
    toRetornoBaixaPorProtesto,
    toRetornoBaixaOuLiquidacaoEstornada,
    toRetornoTituloEmSer,
    toRetornoRecebimentoInstrucaoBaixar,
    toRetornoRecebimentoInstrucaoConcederAbatimento,
    toRetornoAbatimentoConcedido,
    toRetornoRecebimentoInstrucaoCancelarAbatimento,
    toRetornoAbatimentoCancelado,
    toRetornoRecebimentoInstrucaoConcederDesconto,
    toRetornoDescontoConcedido,
    toRetornoRecebimentoInstrucaoCancelarDesconto,
    toRetornoDescontoCancelado,
    toRetornoRecebimentoInstrucaoAlterarDados,
    toRetornoDadosAlterados,
    toRetornoRecebimentoInstrucaoAlterarVencimento,
    toRetornoVencimentoAlterado,
    toRetornoRecebimentoInstrucaoAlterarNomeSacado,
    toRetornoNomeSacadoAlterado,
    toRetornoRecebimentoInstrucaoAlterarEnderecoSacado,
    toRetornoEnderecoSacadoAlterado,
    toRetornoRecebimentoInstrucaoAlterarTipoCobranca,
    toRetornoTipoCobrancaAlterado,
    toRetornoRecebimentoInstrucaoDispensarJuros,
    toRetornoJurosDispensados,
    toRetornoRecebimentoInstrucaoProtestar,
    toRetornoProtestado,
    toRetornoRecebimentoInstrucaoSustarProtesto,
    toRetornoProtestoSustado,
    toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente,
    toRetornoEncaminhadoACartorio,
    toRetornoRetiradoDeCartorio,
    toRetornoDespesasProtesto,
    toRetornoDespesasSustacaoProtesto,
    toRetornoProtestoOuSustacaoEstornado,
    toRetornoCustasCartorioDistribuidor,
    toRetornoCustasEdital,
    toRetornoDebitoCustasAntecipadas,
    toRetornoDebitoTarifas,
    toRetornoDebitoEmConta,
    toRetornoAlteracaoDadosNovaEntrada,
    toRetornoAlteracaoDadosBaixa,
    toRetornoAcertoDepositaria,
    toRetornoManutencaoTituloVencido,
    toRetornoOutrasOcorrencias,
};

enum TAceiteDocumento { adSim, adNao };
enum TImprimeComprovanteEntrega { aSim, aNao };
enum TImprimeFichaRegistro { tSim, tNao };

// The 31 document kinds.
enum TEspecieDocumento {
    edAluguel,
    edApoliceSeguro,
    edBoletoProposta,
    edCartaoCredito,
    edCedulaProdutoRural,
    edCheque,
    edContrato,
    edCosseguros,
    edDuplicataMercantil,
    edDuplicataMercantialIndicacao,
    edDuplicataRural,
    edDuplicataServico,
    edDuplicataServicoIndicacao,
    edFatura,
    edLetraCambio,
    edMensalidadeEscolar,
    edNotaCreditoComercial,
    edNotaCreditoExportacao,
    edNotaCreditoIndustrial,
    edNotaCreditoRural,
    edNotaDebito,
    edNotaFiscal,
    edNotaPromissoria,
    edNotaPromissoriaRural,
    edNotaSeguro,
    edOutros,
    edParcelaConsorcio,
    edRecibo,
    edTriplicataMercantil,
    edTriplicataServico,
    edWarrant,
};

enum TEmissaoBoleto { ebBancoEmite, ebClienteEmite, ebBancoReemite, ebBancoNaoReemite };
enum TTipoInscricao { tiPessoaFisica, tiPessoaJuridica, tiOutro };
enum TLayoutArquivo { laCNAB240, laCNAB400, laOutro };
enum TTipoMovimento { tmRemessa, tmRetorno, tmRemessaTeste, tmRetornoTeste, tmOutro };

// The bank of an account: its three-digit code, the code's check digit and the name given by the bank's
// plug-in.
class TBolBanco {
public:
    const std::string& Codigo() const { return m_code; }

    // Stores the value as three digits padded with zeros on the left ("1" becomes "001"); a value that
    // formats to "000" clears the code.
    void SetCodigo(std::string_view codigo);

    // Module-11 check digit of the code, weights 2 to 9.
    std::string Digito() const;

    // The name answered by the plug-in "TBolBanco" + Codigo. Throws boleto::Error with
    // "O banco %s não está disponível" when no such plug-in is registered.
    std::string Nome() const;

private:
    std::string m_code;
};

struct TBolContaBancaria {
    TBolBanco Banco;
    std::string CodigoAgencia;
    std::string DigitoAgencia;
    std::string PostoAgencia;
    std::string NumeroConta;
    std::string DigitoConta;
    std::string BancoCorrespondente;
    std::string CodigoAgenciaCorrespondente;
    std::string DigitoAgenciaCorrespondente;
    std::string NumeroContaCorrespondente;
    std::string DigitoContaCorrespondente;
    std::string CIP;
    std::string NomeCliente;
    std::string TipoConta;
    std::string UsoBanco;
    std::string TipoContrato;
    std::string NumeroContrato;
    std::string DigitoContrato;
    std::string BoletoResponsabilidade;
    int ImprimirDigitoBoleto = 0;
    int NossoNumeroRegraPadrao = 0;
};

struct TBolEndereco {
    std::string Rua;
    std::string Numero;
    std::string Complemento;
    std::string Bairro;
    std::string Cidade;
    std::string EMail;
    std::string Estado; // two letters
    std::string CEP;    // eight characters
};

struct TBolPessoa {
    TTipoInscricao TipoInscricao = tiPessoaFisica;
    std::string NumeroCPFCGC;
    std::string Nome;
    std::string RazaoSocial;
    TBolEndereco Endereco;
    TBolContaBancaria ContaBancaria;
    std::string EnderecoCedente;
};

// The beneficiary: a person with the codes the bank gave it.
struct TBolCedente : TBolPessoa {
    std::string CodigoConvenio;
    std::string IdentificacaoEmpresa;
    std::string CodigoEmpresaBanco;
    std::string CodigoCedente;
    std::string DigitoCodigoCedente;
    std::string LinhaDigitavelRecibPagador;
    bool Cedente7posicoes = false; // the beneficiary code has seven positions
};

// The title's Pix settings and the last result stored with it. Amounts and percentages are fixed point.
struct TEmissaoQrCode {
    int Gerar = 0; // 1: the title gets a Pix QR code
    std::string ChavePIX;
    std::string RecebedorNome;
    std::string RecebedorCEP;
    std::string RecebedorCidade;
    std::string RecebedorUF;
    int Ambiente = 0;
    int TimeOut = 0;
    int CodigoBanco = 0;
    std::string ClientID;
    std::string ClientSecret;
    std::string ArqChavePrivada;
    std::string ArqCertificado;
    std::string CompradorDocumento;
    std::string CompradorNome;
    DateTime Vencimento;
    int DiasPagarAposVenc = 0;
    Currency ValorOriginal;
    Currency ValorAbatimento;
    int MultaModaliade = 0;
    Currency MultaValorPerc;
    int JurosModaliade = 0;
    Currency JurosValorPerc;
    int DescontoModaliade = 0;
    Currency DescontoValorPerc;
    int TempoExpiracao = 0; // seconds
    bool AlterarValor = false;
    std::string QrCode;
    std::string idLocation;
    std::string Location;
    std::string IdTX;
};

// The Pix QR code printed on the slip; an empty QrCode prints none.
struct TQrCodePIX {
    std::string idLocation;
    std::string Location;
    std::string QrCode;
    std::string IdTX;
};

class TBolTitulo {
public:
    TBolTitulo();

    TTipoOcorrencia TipoOcorrencia = toRemessaRegistrar;
    std::string OcorrenciaOriginal;
    std::string MotivoRejeicaoComando;
    TBolCedente Cedente;
    TBolPessoa Sacado;
    std::string LocalPagamento = "PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO";
    std::string SeuNumero;
    std::string NossoNumero;
    std::string NumeroDocumento;
    std::string Carteira;
    TAceiteDocumento AceiteDocumento = adNao;
    TImprimeComprovanteEntrega ImprimeComprovanteEntrega = aNao;
    TImprimeFichaRegistro ImprimeFichaRegistro = tNao;
    TEspecieDocumento EspecieDocumento = edRecibo;
    DateTime DataProcessamento;
    DateTime DataDocumento;
    DateTime DataVencimento;
    DateTime DataOcorrencia;
    DateTime DataCredito;
    DateTime DataAbatimento;
    DateTime DataDesconto;
    DateTime DataMoraJuros;
    DateTime DataProtesto;
    DateTime DataBaixa;
    Currency ValorDocumento;
    Currency ValorDescontoAbatimento;
    Currency ValorCobrado;
    Currency ValorDespesaCobranca;
    Currency ValorAbatimento;
    Currency ValorDesconto;
    Currency ValorMoraJuros;
    Currency ValorIOF;
    Currency ValorOutrasDespesas;
    Currency ValorOutrosCreditos;
    std::vector<std::string> Instrucoes;
    int TipoIdentificadorBoleto = 4;
    int CobrancaRegistrada = 1; // 1: registered collection
    std::string Parcela;
    std::string DataJuliana;
    std::string ChaveASBACE;
    TEmissaoBoleto EmissaoBoleto = ebClienteEmite;
    OnDemand<TBolPessoa> SacadoAvalista;
    int GeraObsevacaoPadraoVariaveis = 0;
    OnDemand<TEmissaoQrCode> EmissaoQrCode;
    OnDemand<TQrCodePIX> QrCodePIX;
    int TipoImpressaoBoleto = 0;

    // The 44-digit bar code: bank, currency "9", due-date factor, amount in cents, the bank's free field,
    // with the general check digit in position 5. Throws boleto::Error naming the bank when its plug-in or
    // the plug-in's free field is missing. Bank 021's free field is its ASBACE key: it is kept in
    // ChaveASBACE, which is cleared for every other bank.
    std::string CodigoBarra();

    // The 47-digit digitable line in its five groups: "AAAAA.AAAAA BBBBB.BBBBBB CCCCC.CCCCCC D
    // EEEEEEEEEEEEEE".
    std::string LinhaDigitavel();

    // The check digit(s) of NossoNumero by the rules of the account's bank.
    std::string CalcularDigitoNossoNumero() const;

    // Printed slip (defined in varno_boleto). Operacao "I" prints, "V" previews, anything else only writes
    // the file; OrigemGeracao "A" keeps the default printer. Returns the PDF's path.
    std::string GerarPDF(const std::string& Operacao, const std::string& OrigemGeracao,
                         const std::string& MensagemInstrucao);
    void Visualizar();
    void Imprimir();
};

// A batch of titles for one remittance or return file. Titulos holds copies of the titles added.
class TBolCobranca {
public:
    std::string NomeArquivo;
    int NumeroArquivo = 0;
    DateTime DataArquivo;
    TLayoutArquivo LayoutArquivo = laCNAB240;
    TTipoMovimento TipoMovimento = tmRemessa;
    std::vector<TBolTitulo> Titulos;

    // Defined by varno_cnab: writes the remittance file NomeArquivo through the first title's bank.
    bool GerarRemessa();
    // Defined by varno_cnab: reads the return file NomeArquivo into Titulos.
    bool LerRetorno();
    // Defined by varno_cnab: the batch and its titles as a text listing, one line per entry.
    std::vector<std::string> GerarRelatorio() const;
};

} // namespace boleto
