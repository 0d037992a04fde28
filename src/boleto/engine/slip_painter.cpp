/*
 * Paints a slip from top to bottom in millimetres. paintSlip wraps the painter in a Page, which
 * turns millimetres into device pixels using the device's logical DPI. It then calls the optional
 * signature strips, the payer's receipt and the bank's part in that order. Each section takes the
 * current y and returns the y where the next one starts, so reordering calls moves sections but
 * never overlaps them. Every section reads the same SlipData and shares one Page, and each x
 * position is measured from kMargin within kWidth. Page::line and dashedLine restore the pen after
 * use, but Page::text leaves its font set on the painter.
 */
#include "boleto/engine/slip_painter.h"

#include "boleto/engine/barcode_image.h"
#include "boleto/engine/pix_qr_code.h"

#include <QFont>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

namespace boleto {

namespace {

// Serves as the left edge of every section and also as the y where paintSlip starts.
constexpr double kMargin = 10.0;   // mm
// 210 mm of A4 width minus 10 mm on each side; the bank header's rule and dashed cut lines span
// exactly this width.
constexpr double kWidth = 190.0;   // mm, A4 width less the margins
// Every boxed row advances y by this amount, so three rows take 24 mm.
constexpr double kRowHeight = 8.0; // height of a box row, mm
constexpr double kBarUnit = 0.254; // mm per bar-code unit

// Shorthand used for every SlipData string; QString::fromStdString reads the bytes as UTF-8.
QString q(const std::string& texto) {
    return QString::fromStdString(texto);
}

// Paints in millimetres on any device, with Liberation Sans (metric-compatible with Arial).
class Page {
public:
    // m_scale is device pixels per millimetre; at the 1200 dpi of the PDF writer it is 1200 / 25.4
    // ≈ 47.24. The X resolution is used for both axes. The default pen is 0.2 mm wide.
    explicit Page(QPainter& painter) : m_painter(painter), m_scale(painter.device()->logicalDpiX() / 25.4) {
        m_painter.setPen(QPen(Qt::black, 0.2 * m_scale));
    }

    QPainter& painter() { return m_painter; }
    // Converts a rectangle given in millimetres into device coordinates by multiplying all four
    // values by m_scale.
    QRectF r(double x, double y, double w, double h) const {
        return QRectF(x * m_scale, y * m_scale, w * m_scale, h * m_scale);
    }

    // Sizes are in typographic points, not millimetres, so m_scale is not applied. The font stays
    // set on the painter after this call returns.
    void setFont(double pontos, bool negrito = false) {
        QFont f("Liberation Sans");
        f.setPointSizeF(pontos);
        f.setBold(negrito);
        m_painter.setFont(f);
    }

    // Qt::TextSingleLine is always added, so a newline in a value prints as a space and each call
    // yields one line.
    void text(double x, double y, double w, double h, const QString& t, int alinhamento, double pontos,
              bool negrito = false) {
        setFont(pontos, negrito);
        m_painter.drawText(r(x, y, w, h), alinhamento | Qt::TextSingleLine, t);
    }

    // The thickness is in millimetres. save and restore keep the 0.2 mm default pen for the calls
    // that follow.
    void line(double x1, double y1, double x2, double y2, double espessura = 0.2) {
        m_painter.save();
        m_painter.setPen(QPen(Qt::black, espessura * m_scale));
        m_painter.drawLine(QPointF(x1 * m_scale, y1 * m_scale), QPointF(x2 * m_scale, y2 * m_scale));
        m_painter.restore();
    }

    // The cut line spans the full content width, from kMargin to kMargin + kWidth, at height y.
    void dashedLine(double y) {
        m_painter.save();
        QPen pen(Qt::black, 0.2 * m_scale, Qt::DashLine);
        m_painter.setPen(pen);
        m_painter.drawLine(QPointF(kMargin * m_scale, y * m_scale),
                           QPointF((kMargin + kWidth) * m_scale, y * m_scale));
        m_painter.restore();
    }

    // A FEBRABAN box: a small caption at the top left, the value below it, lines on the left and bottom.
    void box(double x, double y, double w, double h, const QString& rotulo, const QString& valor,
             int alinhamento = Qt::AlignLeft, bool negrito = false, double pontos = 8.5) {
        // The bottom rule is always drawn. The left rule is drawn only away from the margin, so
        // the leftmost box of a row has no left edge.
        line(x, y + h, x + w, y + h);
        if (x > kMargin)
            line(x, y, x, y + h);
        // The caption takes the top 3 mm at 5.5 pt. The value fills the rest, centred vertically:
        // with kRowHeight 8 its area is 4.6 mm tall, starting 3.2 mm down.
        text(x + 0.8, y + 0.3, w - 1.6, 3.0, rotulo, Qt::AlignLeft | Qt::AlignTop, 5.5);
        text(x + 0.8, y + 3.2, w - 1.6, h - 3.4, valor, alinhamento | Qt::AlignVCenter, pontos, negrito);
    }

    void barCode(double x, double y, const std::string& codigo) {
        // The width follows the code's length through Interleaved2of5::widthInUnits; the bar code
        // is drawn at that natural size from x and is not fitted to any column.
        const double largura = Interleaved2of5::widthInUnits(codigo) * kBarUnit;
        Interleaved2of5::paint(m_painter, r(x, y, largura, Interleaved2of5::kHeight * kBarUnit), codigo);
    }

    // The QR code is a square of side lado millimetres with its top left corner at x, y.
    void qrCode(double x, double y, double lado, const std::string& texto) {
        paintQrCode(m_painter, r(x, y, lado, lado), texto);
    }

private:
    // Held by reference, so a Page must not outlive the painter it was built on.
    QPainter& m_painter;
    double m_scale;
};

// Bank name, the boxed bank code and, on the right, a text such as the digitable line.
double bankHeader(Page& pg, double y, const SlipData& d, const QString& direita, double pontosDireita) {
    // The header is 9 mm tall. The name takes the first 48 mm, and the bank code sits between
    // thick bars at +50 and +70 that start 1.5 mm below the top. The right text runs from +72 to
    // the right edge. The function returns y + 9.
    constexpr double kHeight = 9.0;
    pg.text(kMargin, y, 48, kHeight, q(d.nomeBanco), Qt::AlignLeft | Qt::AlignBottom, 11, true);
    pg.line(kMargin + 50, y + 1.5, kMargin + 50, y + kHeight, 0.6);
    pg.line(kMargin + 70, y + 1.5, kMargin + 70, y + kHeight, 0.6);
    pg.text(kMargin + 50, y, 20, kHeight, q(d.codigoBanco), Qt::AlignHCenter | Qt::AlignBottom, 14, true);
    pg.text(kMargin + 72, y, kWidth - 72, kHeight, direita, Qt::AlignRight | Qt::AlignBottom, pontosDireita,
            true);
    pg.line(kMargin, y + kHeight, kMargin + kWidth, y + kHeight, 0.6);
    return y + kHeight;
}

// Joins name and document with three spaces; an empty document leaves the spaces trailing.
QString payerWithDocument(const SlipData& d) {
    return q(d.pagador) + "   " + q(d.documentoPagador);
}

// A short band the payer or the bank signs: the delivery receipt or the registration form.
double signatureStrip(Page& pg, double y, const SlipData& d, const QString& titulo,
                      const QString& declaracao) {
    // A strip is a 9 mm header, three 8 mm rows, a 3 mm gap, the cut line and 3 more mm: 39 mm in
    // all.
    y = bankHeader(pg, y, d, titulo, 10);
    const double x = kMargin;
    pg.box(x, y, 110, kRowHeight, "Beneficiário", q(d.beneficiario));
    pg.box(x + 110, y, 40, kRowHeight, "Nosso Número", q(d.nossoNumero));
    pg.box(x + 150, y, 40, kRowHeight, "Vencimento", q(d.vencimento), Qt::AlignRight);
    y += kRowHeight;
    pg.box(x, y, 110, kRowHeight, "Pagador", payerWithDocument(d));
    pg.box(x + 110, y, 40, kRowHeight, "Número do Documento", q(d.numeroDocumento));
    pg.box(x + 150, y, 40, kRowHeight, "Valor do Documento", q(d.valorDocumento), Qt::AlignRight);
    y += kRowHeight;
    // Blank placeholders for a handwritten date and signature; the declaration text is used as the
    // caption of the wider box.
    pg.box(x, y, 60, kRowHeight, "Data", "____/____/________");
    pg.box(x + 60, y, 130, kRowHeight, declaracao,
           "Assinatura: ______________________________________________");
    y += kRowHeight + 3;
    pg.dashedLine(y);
    return y + 3;
}

double payerReceipt(Page& pg, double y, const SlipData& d) {
    // Banestes only changes the label and how the digitable line is combined with it. With
    // linhaDigitavelNoRecibo, Banestes appends the line after its label while the others replace
    // the label with the line. The Banestes header uses 9 pt instead of 10 pt.
    const bool banestes = d.modelo == SlipLayout::Banestes;
    QString direita = banestes ? QString("Recibo Pagador") : QString("Recibo do Pagador");
    if (d.linhaDigitavelNoRecibo)
        direita = banestes ? direita + "   " + q(d.linhaDigitavel) : q(d.linhaDigitavel);
    y = bankHeader(pg, y, d, direita, banestes ? 9 : 10);
    const double x = kMargin;
    pg.box(x, y, 95, kRowHeight, "Beneficiário", q(d.beneficiario));
    pg.box(x + 95, y, 40, kRowHeight, "Agência/Código do Beneficiário", q(d.agenciaCodigoCedente));
    pg.box(x + 135, y, 15, kRowHeight, "Espécie", q(d.especieMoeda));
    pg.box(x + 150, y, 40, kRowHeight, "Nosso Número", q(d.nossoNumero), Qt::AlignRight);
    y += kRowHeight;
    pg.box(x, y, 45, kRowHeight, "Número do Documento", q(d.numeroDocumento));
    pg.box(x + 45, y, 50, kRowHeight, "CPF/CNPJ do Beneficiário", q(d.documentoBeneficiario));
    pg.box(x + 95, y, 55, kRowHeight, "Vencimento", q(d.vencimento), Qt::AlignRight, true);
    pg.box(x + 150, y, 40, kRowHeight, "Valor do Documento", q(d.valorDocumento), Qt::AlignRight, true);
    y += kRowHeight;
    // 190 / 5 = 38 mm per box. Only the first and last boxes get values; the three in between are
    // always printed empty.
    const double w = kWidth / 5;
    pg.box(x, y, w, kRowHeight, "(-) Desconto / Abatimento", q(d.valorDescontoAbatimento), Qt::AlignRight);
    pg.box(x + w, y, w, kRowHeight, "(-) Outras Deduções", "", Qt::AlignRight);
    pg.box(x + 2 * w, y, w, kRowHeight, "(+) Mora / Multa", "", Qt::AlignRight);
    pg.box(x + 3 * w, y, w, kRowHeight, "(+) Outros Acréscimos", "", Qt::AlignRight);
    pg.box(x + 4 * w, y, w, kRowHeight, "(=) Valor Cobrado", q(d.valorCobrado), Qt::AlignRight);
    y += kRowHeight;
    pg.box(x, y, kWidth, kRowHeight, "Pagador", payerWithDocument(d));
    y += kRowHeight;

    // Below the boxes: the Pix QR code on the left when the title has one, the authentication on the right.
    double altura = 8.0;
    // Without a Pix code the band below the boxes is 8 mm tall. With one it is 28 mm (26 mm code
    // plus 2), so the cut caption lands below the QR code.
    if (!d.qrCodePix.empty()) {
        constexpr double kLado = 26.0;
        pg.qrCode(x, y + 1, kLado, d.qrCodePix);
        pg.text(x + kLado + 2, y + 2, 70, 5, "Pague com Pix", Qt::AlignLeft | Qt::AlignTop, 10, true);
        pg.text(x + kLado + 2, y + 7, 70, 4, "Aponte a câmera do celular para o QR Code",
                Qt::AlignLeft | Qt::AlignTop, 7);
        altura = kLado + 2;
    }
    // The ASBACE key goes 1 mm down and the authentication label 5 mm down, both right-aligned in
    // the last 90 mm.
    if (!d.chaveAsbace.empty())
        pg.text(x + 100, y + 1, 90, 4, q(d.chaveAsbace), Qt::AlignRight | Qt::AlignTop, 7.5, true);
    pg.text(x + 100, y + 5, 90, 4, "Autenticação Mecânica", Qt::AlignRight | Qt::AlignTop, 6.5);
    // After the band come a 3 mm caption and a 3.5 mm step to the dashed line. The bank's part
    // then starts 5 mm below that line.
    y += altura;
    pg.text(x, y, kWidth, 3, "Corte na linha pontilhada", Qt::AlignRight | Qt::AlignBottom, 5.5);
    y += 3.5;
    pg.dashedLine(y);
    return y + 5;
}

double bankPart(Page& pg, double y, const SlipData& d) {
    // The bank's part header carries the digitable line at 11.5 pt instead of a title.
    y = bankHeader(pg, y, d, q(d.linhaDigitavel), 11.5);
    const double x = kMargin;
    // The left column is 140 mm and the right column 50 mm (190 − 140); every row keeps this
    // split.
    constexpr double kEsq = 140; // width of the left column
    const double xd = x + kEsq;
    const double wd = kWidth - kEsq;
    // The unregistered layout changes only this caption; the box and its value stay the same.
    const QString rotuloLocal = d.modelo == SlipLayout::Unregistered
                                    ? QString("Local de Pagamento - Cobrança Não Registrada")
                                    : QString("Local de Pagamento");
    pg.box(x, y, kEsq, kRowHeight, rotuloLocal, q(d.localPagamento), Qt::AlignLeft, true);
    pg.box(xd, y, wd, kRowHeight, "Vencimento", q(d.vencimento), Qt::AlignRight, true, 9.5);
    y += kRowHeight;
    pg.box(x, y, kEsq, kRowHeight, "Beneficiário", q(d.beneficiarioFicha + "   " + d.documentoBeneficiario));
    pg.box(xd, y, wd, kRowHeight, "Agência / Código do Beneficiário", q(d.agenciaCodigoCedente),
           Qt::AlignRight);
    y += kRowHeight;
    // The five widths, 26 + 40 + 22 + 14 + 38, add up to exactly 140 mm, so the row closes on the
    // right column.
    pg.box(x, y, 26, kRowHeight, "Data do Documento", q(d.dataDocumento));
    pg.box(x + 26, y, 40, kRowHeight, "Número do Documento", q(d.numeroDocumento));
    pg.box(x + 66, y, 22, kRowHeight, "Espécie Doc.", q(d.especieDocumento));
    pg.box(x + 88, y, 14, kRowHeight, "Aceite", q(d.aceite));
    pg.box(x + 102, y, 38, kRowHeight, "Data do Processamento", q(d.dataProcessamento));
    pg.box(xd, y, wd, kRowHeight, "Nosso Número", q(d.nossoNumero), Qt::AlignRight);
    y += kRowHeight;
    // These widths also add up to 140 mm (26 + 22 + 18 + 36 + 38). Quantidade and Valor are
    // printed empty.
    pg.box(x, y, 26, kRowHeight, "Uso do Banco", q(d.usoBanco));
    pg.box(x + 26, y, 22, kRowHeight, "Carteira", q(d.carteira));
    pg.box(x + 48, y, 18, kRowHeight, "Espécie", q(d.especieMoeda));
    pg.box(x + 66, y, 36, kRowHeight, "Quantidade", "");
    pg.box(x + 102, y, 38, kRowHeight, "Valor", "");
    pg.box(xd, y, wd, kRowHeight, "(=) Valor do Documento", q(d.valorDocumento), Qt::AlignRight, true, 9.5);
    y += kRowHeight;

    // Five right-column boxes are stacked over 40 mm, and only the first and last carry values.
    // Their left rules at xd also form the right edge of the instructions area.
    const char* direita[] = {"(-) Desconto / Abatimento", "(-) Outras Deduções", "(+) Mora / Multa",
                             "(+) Outros Acréscimos", "(=) Valor Cobrado"};
    const QString valores[] = {q(d.valorDescontoAbatimento), "", "", "", q(d.valorCobrado)};
    for (int i = 0; i < 5; ++i)
        pg.box(xd, y + i * kRowHeight, wd, kRowHeight, direita[i], valores[i], Qt::AlignRight);
    // Only the bottom rule of the instructions area is drawn; its right edge comes from the boxes
    // beside it.
    const double alturaInstrucoes = 5 * kRowHeight;
    pg.line(x, y + alturaInstrucoes, xd, y + alturaInstrucoes);
    pg.text(x + 0.8, y + 0.3, kEsq - 1.6, 3, q(d.tituloInstrucoes), Qt::AlignLeft | Qt::AlignTop, 5.5);
    // Lines start 4 mm down and step 3.6 mm. A line that would pass the bottom stops the loop, so
    // the 40 mm area has room for ten lines and further instructions are dropped.
    double yi = y + 4;
    for (const std::string& instrucao : d.instrucoes) {
        if (yi + 3.6 > y + alturaInstrucoes)
            break;
        pg.text(x + 0.8, yi, kEsq - 1.6, 3.6, q(instrucao), Qt::AlignLeft | Qt::AlignVCenter, 8);
        yi += 3.6;
    }
    y += alturaInstrucoes;

    // The payer block is 17 mm tall. Three text lines sit at 0.6, 4.4 and 8.2 mm (3.8 mm apart),
    // and the Sacador/Avalista row sits at 12.4 mm.
    constexpr double kAlturaPagador = 17;
    pg.line(x, y + kAlturaPagador, x + kWidth, y + kAlturaPagador);
    pg.text(x + 0.8, y + 0.3, 30, 3, "Pagador", Qt::AlignLeft | Qt::AlignTop, 5.5);
    pg.text(x + 12, y + 0.6, kWidth - 14, 3.8, payerWithDocument(d), Qt::AlignLeft | Qt::AlignVCenter, 8.5,
            true);
    pg.text(x + 12, y + 4.4, kWidth - 14, 3.8, q(d.enderecoPagador1), Qt::AlignLeft | Qt::AlignVCenter, 8.5);
    pg.text(x + 12, y + 8.2, kWidth - 14, 3.8, q(d.enderecoPagador2), Qt::AlignLeft | Qt::AlignVCenter, 8.5);
    pg.text(x + 0.8, y + 12.4, 25, 4, "Sacador/Avalista", Qt::AlignLeft | Qt::AlignVCenter, 5.5);
    pg.text(x + 20, y + 12.4, 120, 4, q(d.sacadorAvalista), Qt::AlignLeft | Qt::AlignVCenter, 8);
    pg.text(x + 140, y + 12.4, 50, 4, "Código de Baixa", Qt::AlignLeft | Qt::AlignVCenter, 5.5);
    y += kAlturaPagador;

    // The authentication label and the ASBACE key are right-aligned in the last 80 mm, while the
    // bar code is drawn from the left margin in the same band.
    pg.text(x + 110, y + 0.5, 80, 3.5, "Autenticação Mecânica - Ficha de Compensação",
            Qt::AlignRight | Qt::AlignTop, 6.5);
    if (!d.chaveAsbace.empty())
        pg.text(x + 110, y + 4.5, 80, 4, q(d.chaveAsbace), Qt::AlignRight | Qt::AlignTop, 7.5, true);
    pg.barCode(x, y + 2, d.codigoBarra);
    // Returns the bottom of the bar code; nothing follows the bank's part.
    return y + 2 + Interleaved2of5::kHeight * kBarUnit;
}

} // namespace

// Everything goes on the painter's current page with no page break. The optional strips come
// first, each pushing the receipt and bank's part down by 39 mm.
void paintSlip(QPainter& painter, const SlipData& dados) {
    Page pagina(painter);
    double y = kMargin;
    if (dados.imprimeComprovanteEntrega)
        y = signatureStrip(pagina, y, dados, "Comprovante de Entrega",
                           "Recebi(emos) o bloqueto com as características acima");
    if (dados.imprimeFichaRegistro)
        y = signatureStrip(pagina, y, dados, "Ficha de Registro", "Registro do título");
    y = payerReceipt(pagina, y, dados);
    bankPart(pagina, y, dados);
}

} // namespace boleto
