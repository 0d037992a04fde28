/*
 * Encodes the text with libqrencode and paints a white square for the whole symbol and its quiet
 * zone. Each module whose low data bit is set is then painted as a black square.
 */
#include "boleto/engine/pix_qr_code.h"

#include "boleto/engine/errors.h"

#include <QPainter>

#include <qrencode.h>

#include <memory>

namespace boleto {

void paintQrCode(QPainter& painter, const QRectF& area, const std::string& texto) {
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> codigo(
        QRcode_encodeString8bit(texto.c_str(), 0, QR_ECLEVEL_M), &QRcode_free);
    if (!codigo)
        throw Error("Não foi possível gerar o QR Code Pix do boleto");
    constexpr int kMargem = 2;
    const int modulos = codigo->width + 2 * kMargem;
    // Module size fits the symbol plus both margins into the shorter side: a 25-module code in 145
    // px gives 145 / 29 = 5 px per module.
    const double lado = std::min(area.width(), area.height()) / modulos;
    painter.fillRect(QRectF(area.topLeft(), QSizeF(lado * modulos, lado * modulos)), Qt::white);
    for (int y = 0; y < codigo->width; ++y)
        for (int x = 0; x < codigo->width; ++x)
            if (codigo->data[y * codigo->width + x] & 1)
                painter.fillRect(
                    QRectF(area.left() + (x + kMargem) * lado, area.top() + (y + kMargem) * lado, lado, lado),
                    Qt::black);
}

} // namespace boleto
