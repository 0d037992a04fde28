#include "boleto/engine/slip_painter.h"

#include "boleto/engine/barcode_image.h"
#include "boleto/engine/pix_qr_code.h"

#include <QFont>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

namespace boleto {

namespace {

constexpr double kMargem = 10.0;         // mm
constexpr double kLargura = 190.0;       // mm, A4 width less the margins
constexpr double kLinha = 8.0;           // height of a box row, mm
constexpr double kUnidadeBarras = 0.254; // mm per bar-code unit

QString q(const std::string& texto) {
    return QString::fromStdString(texto);
}

// Paints in millimetres on any device, with Liberation Sans (metric-compatible with Arial).
class Pagina {
public:
    explicit Pagina(QPainter& painter) : p_(painter), escala_(painter.device()->logicalDpiX() / 25.4) {
        p_.setPen(QPen(Qt::black, 0.2 * escala_));
    }

    QPainter& painter() { return p_; }
    QRectF r(double x, double y, double w, double h) const {
        return QRectF(x * escala_, y * escala_, w * escala_, h * escala_);
    }

    void fonte(double pontos, bool negrito = false) {
        QFont f("Liberation Sans");
        f.setPointSizeF(pontos);
        f.setBold(negrito);
        p_.setFont(f);
    }

    void texto(double x, double y, double w, double h, const QString& t, int alinhamento, double pontos,
               bool negrito = false) {
        fonte(pontos, negrito);
        p_.drawText(r(x, y, w, h), alinhamento | Qt::TextSingleLine, t);
    }

    void linha(double x1, double y1, double x2, double y2, double espessura = 0.2) {
        p_.save();
        p_.setPen(QPen(Qt::black, espessura * escala_));
        p_.drawLine(QPointF(x1 * escala_, y1 * escala_), QPointF(x2 * escala_, y2 * escala_));
        p_.restore();
    }

    void tracejada(double y) {
        p_.save();
        QPen pen(Qt::black, 0.2 * escala_, Qt::DashLine);
        p_.setPen(pen);
        p_.drawLine(QPointF(kMargem * escala_, y * escala_),
                    QPointF((kMargem + kLargura) * escala_, y * escala_));
        p_.restore();
    }

    // A FEBRABAN box: a small caption at the top left, the value below it, lines on the left and bottom.
    void caixa(double x, double y, double w, double h, const QString& rotulo, const QString& valor,
               int alinhamento = Qt::AlignLeft, bool negrito = false, double pontos = 8.5) {
        linha(x, y + h, x + w, y + h);
        if (x > kMargem)
            linha(x, y, x, y + h);
        texto(x + 0.8, y + 0.3, w - 1.6, 3.0, rotulo, Qt::AlignLeft | Qt::AlignTop, 5.5);
        texto(x + 0.8, y + 3.2, w - 1.6, h - 3.4, valor, alinhamento | Qt::AlignVCenter, pontos, negrito);
    }

    void barras(double x, double y, const std::string& codigo) {
        const double largura = Interleaved2of5::larguraEmUnidades(codigo) * kUnidadeBarras;
        Interleaved2of5::desenhar(p_, r(x, y, largura, Interleaved2of5::kAltura * kUnidadeBarras), codigo);
    }

    void qrCode(double x, double y, double lado, const std::string& texto) {
        desenharQrCode(p_, r(x, y, lado, lado), texto);
    }

private:
    QPainter& p_;
    double escala_;
};

// Bank name, the boxed bank code and, on the right, a text such as the digitable line.
double cabecalhoBanco(Pagina& pg, double y, const DadosBoleto& d, const QString& direita,
                      double pontosDireita) {
    constexpr double kAltura = 9.0;
    pg.texto(kMargem, y, 48, kAltura, q(d.nomeBanco), Qt::AlignLeft | Qt::AlignBottom, 11, true);
    pg.linha(kMargem + 50, y + 1.5, kMargem + 50, y + kAltura, 0.6);
    pg.linha(kMargem + 70, y + 1.5, kMargem + 70, y + kAltura, 0.6);
    pg.texto(kMargem + 50, y, 20, kAltura, q(d.codigoBanco), Qt::AlignHCenter | Qt::AlignBottom, 14, true);
    pg.texto(kMargem + 72, y, kLargura - 72, kAltura, direita, Qt::AlignRight | Qt::AlignBottom,
             pontosDireita, true);
    pg.linha(kMargem, y + kAltura, kMargem + kLargura, y + kAltura, 0.6);
    return y + kAltura;
}

QString pagadorComDocumento(const DadosBoleto& d) {
    return q(d.pagador) + "   " + q(d.documentoPagador);
}

// A short band the payer or the bank signs: the delivery receipt or the registration form.
double bandaAssinatura(Pagina& pg, double y, const DadosBoleto& d, const QString& titulo,
                       const QString& declaracao) {
    y = cabecalhoBanco(pg, y, d, titulo, 10);
    const double x = kMargem;
    pg.caixa(x, y, 110, kLinha, "Beneficiário", q(d.beneficiario));
    pg.caixa(x + 110, y, 40, kLinha, "Nosso Número", q(d.nossoNumero));
    pg.caixa(x + 150, y, 40, kLinha, "Vencimento", q(d.vencimento), Qt::AlignRight);
    y += kLinha;
    pg.caixa(x, y, 110, kLinha, "Pagador", pagadorComDocumento(d));
    pg.caixa(x + 110, y, 40, kLinha, "Número do Documento", q(d.numeroDocumento));
    pg.caixa(x + 150, y, 40, kLinha, "Valor do Documento", q(d.valorDocumento), Qt::AlignRight);
    y += kLinha;
    pg.caixa(x, y, 60, kLinha, "Data", "____/____/________");
    pg.caixa(x + 60, y, 130, kLinha, declaracao,
             "Assinatura: ______________________________________________");
    y += kLinha + 3;
    pg.tracejada(y);
    return y + 3;
}

double reciboPagador(Pagina& pg, double y, const DadosBoleto& d) {
    const bool banestes = d.modelo == ModeloBoleto::Banestes;
    QString direita = banestes ? QString("Recibo Pagador") : QString("Recibo do Pagador");
    if (d.linhaDigitavelNoRecibo)
        direita = banestes ? direita + "   " + q(d.linhaDigitavel) : q(d.linhaDigitavel);
    y = cabecalhoBanco(pg, y, d, direita, banestes ? 9 : 10);
    const double x = kMargem;
    pg.caixa(x, y, 95, kLinha, "Beneficiário", q(d.beneficiario));
    pg.caixa(x + 95, y, 40, kLinha, "Agência/Código do Beneficiário", q(d.agenciaCodigoCedente));
    pg.caixa(x + 135, y, 15, kLinha, "Espécie", q(d.especieMoeda));
    pg.caixa(x + 150, y, 40, kLinha, "Nosso Número", q(d.nossoNumero), Qt::AlignRight);
    y += kLinha;
    pg.caixa(x, y, 45, kLinha, "Número do Documento", q(d.numeroDocumento));
    pg.caixa(x + 45, y, 50, kLinha, "CPF/CNPJ do Beneficiário", q(d.documentoBeneficiario));
    pg.caixa(x + 95, y, 55, kLinha, "Vencimento", q(d.vencimento), Qt::AlignRight, true);
    pg.caixa(x + 150, y, 40, kLinha, "Valor do Documento", q(d.valorDocumento), Qt::AlignRight, true);
    y += kLinha;
    const double w = kLargura / 5;
    pg.caixa(x, y, w, kLinha, "(-) Desconto / Abatimento", q(d.valorDescontoAbatimento), Qt::AlignRight);
    pg.caixa(x + w, y, w, kLinha, "(-) Outras Deduções", "", Qt::AlignRight);
    pg.caixa(x + 2 * w, y, w, kLinha, "(+) Mora / Multa", "", Qt::AlignRight);
    pg.caixa(x + 3 * w, y, w, kLinha, "(+) Outros Acréscimos", "", Qt::AlignRight);
    pg.caixa(x + 4 * w, y, w, kLinha, "(=) Valor Cobrado", q(d.valorCobrado), Qt::AlignRight);
    y += kLinha;
    pg.caixa(x, y, kLargura, kLinha, "Pagador", pagadorComDocumento(d));
    y += kLinha;

    // Below the boxes: the Pix QR code on the left when the title has one, the authentication on the right.
    double altura = 8.0;
    if (!d.qrCodePix.empty()) {
        constexpr double kLado = 26.0;
        pg.qrCode(x, y + 1, kLado, d.qrCodePix);
        pg.texto(x + kLado + 2, y + 2, 70, 5, "Pague com Pix", Qt::AlignLeft | Qt::AlignTop, 10, true);
        pg.texto(x + kLado + 2, y + 7, 70, 4, "Aponte a câmera do celular para o QR Code",
                 Qt::AlignLeft | Qt::AlignTop, 7);
        altura = kLado + 2;
    }
    if (!d.chaveAsbace.empty())
        pg.texto(x + 100, y + 1, 90, 4, q(d.chaveAsbace), Qt::AlignRight | Qt::AlignTop, 7.5, true);
    pg.texto(x + 100, y + 5, 90, 4, "Autenticação Mecânica", Qt::AlignRight | Qt::AlignTop, 6.5);
    y += altura;
    pg.texto(x, y, kLargura, 3, "Corte na linha pontilhada", Qt::AlignRight | Qt::AlignBottom, 5.5);
    y += 3.5;
    pg.tracejada(y);
    return y + 5;
}

double fichaCompensacao(Pagina& pg, double y, const DadosBoleto& d) {
    y = cabecalhoBanco(pg, y, d, q(d.linhaDigitavel), 11.5);
    const double x = kMargem;
    constexpr double kEsq = 140; // width of the left column
    const double xd = x + kEsq;
    const double wd = kLargura - kEsq;
    const QString rotuloLocal = d.modelo == ModeloBoleto::NaoRegistrada
                                    ? QString("Local de Pagamento - Cobrança Não Registrada")
                                    : QString("Local de Pagamento");
    pg.caixa(x, y, kEsq, kLinha, rotuloLocal, q(d.localPagamento), Qt::AlignLeft, true);
    pg.caixa(xd, y, wd, kLinha, "Vencimento", q(d.vencimento), Qt::AlignRight, true, 9.5);
    y += kLinha;
    pg.caixa(x, y, kEsq, kLinha, "Beneficiário", q(d.beneficiarioFicha + "   " + d.documentoBeneficiario));
    pg.caixa(xd, y, wd, kLinha, "Agência / Código do Beneficiário", q(d.agenciaCodigoCedente),
             Qt::AlignRight);
    y += kLinha;
    pg.caixa(x, y, 26, kLinha, "Data do Documento", q(d.dataDocumento));
    pg.caixa(x + 26, y, 40, kLinha, "Número do Documento", q(d.numeroDocumento));
    pg.caixa(x + 66, y, 22, kLinha, "Espécie Doc.", q(d.especieDocumento));
    pg.caixa(x + 88, y, 14, kLinha, "Aceite", q(d.aceite));
    pg.caixa(x + 102, y, 38, kLinha, "Data do Processamento", q(d.dataProcessamento));
    pg.caixa(xd, y, wd, kLinha, "Nosso Número", q(d.nossoNumero), Qt::AlignRight);
    y += kLinha;
    pg.caixa(x, y, 26, kLinha, "Uso do Banco", q(d.usoBanco));
    pg.caixa(x + 26, y, 22, kLinha, "Carteira", q(d.carteira));
    pg.caixa(x + 48, y, 18, kLinha, "Espécie", q(d.especieMoeda));
    pg.caixa(x + 66, y, 36, kLinha, "Quantidade", "");
    pg.caixa(x + 102, y, 38, kLinha, "Valor", "");
    pg.caixa(xd, y, wd, kLinha, "(=) Valor do Documento", q(d.valorDocumento), Qt::AlignRight, true, 9.5);
    y += kLinha;

    const char* direita[] = {"(-) Desconto / Abatimento", "(-) Outras Deduções", "(+) Mora / Multa",
                             "(+) Outros Acréscimos", "(=) Valor Cobrado"};
    const QString valores[] = {q(d.valorDescontoAbatimento), "", "", "", q(d.valorCobrado)};
    for (int i = 0; i < 5; ++i)
        pg.caixa(xd, y + i * kLinha, wd, kLinha, direita[i], valores[i], Qt::AlignRight);
    const double alturaInstrucoes = 5 * kLinha;
    pg.linha(x, y + alturaInstrucoes, xd, y + alturaInstrucoes);
    pg.texto(x + 0.8, y + 0.3, kEsq - 1.6, 3, q(d.tituloInstrucoes), Qt::AlignLeft | Qt::AlignTop, 5.5);
    double yi = y + 4;
    for (const std::string& instrucao : d.instrucoes) {
        if (yi + 3.6 > y + alturaInstrucoes)
            break;
        pg.texto(x + 0.8, yi, kEsq - 1.6, 3.6, q(instrucao), Qt::AlignLeft | Qt::AlignVCenter, 8);
        yi += 3.6;
    }
    y += alturaInstrucoes;

    constexpr double kAlturaPagador = 17;
    pg.linha(x, y + kAlturaPagador, x + kLargura, y + kAlturaPagador);
    pg.texto(x + 0.8, y + 0.3, 30, 3, "Pagador", Qt::AlignLeft | Qt::AlignTop, 5.5);
    pg.texto(x + 12, y + 0.6, kLargura - 14, 3.8, pagadorComDocumento(d), Qt::AlignLeft | Qt::AlignVCenter,
             8.5, true);
    pg.texto(x + 12, y + 4.4, kLargura - 14, 3.8, q(d.enderecoPagador1), Qt::AlignLeft | Qt::AlignVCenter,
             8.5);
    pg.texto(x + 12, y + 8.2, kLargura - 14, 3.8, q(d.enderecoPagador2), Qt::AlignLeft | Qt::AlignVCenter,
             8.5);
    pg.texto(x + 0.8, y + 12.4, 25, 4, "Sacador/Avalista", Qt::AlignLeft | Qt::AlignVCenter, 5.5);
    pg.texto(x + 20, y + 12.4, 120, 4, q(d.sacadorAvalista), Qt::AlignLeft | Qt::AlignVCenter, 8);
    pg.texto(x + 140, y + 12.4, 50, 4, "Código de Baixa", Qt::AlignLeft | Qt::AlignVCenter, 5.5);
    y += kAlturaPagador;

    pg.texto(x + 110, y + 0.5, 80, 3.5, "Autenticação Mecânica - Ficha de Compensação",
             Qt::AlignRight | Qt::AlignTop, 6.5);
    if (!d.chaveAsbace.empty())
        pg.texto(x + 110, y + 4.5, 80, 4, q(d.chaveAsbace), Qt::AlignRight | Qt::AlignTop, 7.5, true);
    pg.barras(x, y + 2, d.codigoBarra);
    return y + 2 + Interleaved2of5::kAltura * kUnidadeBarras;
}

} // namespace

void desenharBoleto(QPainter& painter, const DadosBoleto& dados) {
    Pagina pagina(painter);
    double y = kMargem;
    if (dados.imprimeComprovanteEntrega)
        y = bandaAssinatura(pagina, y, dados, "Comprovante de Entrega",
                            "Recebi(emos) o bloqueto com as características acima");
    if (dados.imprimeFichaRegistro)
        y = bandaAssinatura(pagina, y, dados, "Ficha de Registro", "Registro do título");
    y = reciboPagador(pagina, y, dados);
    fichaCompensacao(pagina, y, dados);
}

} // namespace boleto
