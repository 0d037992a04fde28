#pragma once

// Paints the Pix QR code of a slip (error correction level M) with libqrencode.

#include <QRectF>

#include <string>

class QPainter;

namespace boleto {

// Paints the code into the square area with a quiet zone of two modules; throws boleto::Error when the
// text cannot be encoded.
void paintQrCode(QPainter& painter, const QRectF& area, const std::string& texto);

} // namespace boleto
