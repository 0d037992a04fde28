#pragma once

// Internal to the printed slips (varno_boleto).
//
// The Interleaved 2 of 5 image of a bar code: narrow elements one unit wide, wide elements three, bars 50
// units high, black on white. A code with a non-digit (or an odd number of digits) cannot be drawn: the
// painting raises boleto::Error instead of leaving a slip without a bar code.

#include <QImage>
#include <QRectF>

#include <string_view>
#include <vector>

class QPainter;

namespace boleto {

class Interleaved2of5 {
public:
    static constexpr int kHeight = 50;

    struct Bar {
        int start;   // in units from the left edge
        int largura; // 1 or 3 units
    };

    // The bars of the code; throws boleto::Error when the code cannot be encoded.
    static std::vector<Bar> bars(std::string_view codigo);

    // The width of the whole symbol in units (start, digit pairs and stop).
    static int widthInUnits(std::string_view codigo);

    // Paints the symbol into area, one unit being area.width() / widthInUnits wide.
    static void paint(QPainter& painter, const QRectF& area, std::string_view codigo);

    // The symbol as an image, unitPixels pixels per unit. Throws boleto::Error when the code cannot be
    // encoded.
    static QImage image(std::string_view codigo, int unitPixels);
};

} // namespace boleto
