/*
 * Draws a digit string as an Interleaved 2 of 5 symbol. bars turns each digit pair into five bars,
 * coded by the first digit, interleaved with five spaces, coded by the second, between fixed start
 * and stop patterns measured in units. widthInUnits gives the total width, so paint can scale
 * units to any rectangle, and image renders onto a white QImage sized from that width and kHeight.
 */
#include "boleto/engine/barcode_image.h"

#include "boleto/engine/errors.h"
#include "boleto/engine/gui_application.h"

#include <QPainter>

namespace boleto {

namespace {

// Narrow (0) and wide (1) elements of each digit.
constexpr const char* kPatterns[10] = {"00110", "10001", "01001", "11000", "00101",
                                       "10100", "01100", "00011", "10010", "01010"};
// Width of a wide bar or space in units; narrow ones are 1.
constexpr int kWide = 3;

bool encodable(std::string_view codigo) {
    // Digits are consumed in pairs, so an odd count cannot be encoded.
    if (codigo.empty() || codigo.size() % 2 != 0)
        return false;
    for (char c : codigo)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace

std::vector<Interleaved2of5::Bar> Interleaved2of5::bars(std::string_view codigo) {
    if (!encodable(codigo))
        throw Error("O código de barras \"" + std::string(codigo) +
                    "\" não pode ser impresso: ele precisa de um número par de dígitos, sem letras");
    std::vector<Bar> result;
    int x = 0;
    // Start: narrow bar, narrow space, narrow bar, narrow space.
    result.push_back({x, 1});
    result.push_back({x + 2, 1});
    // The start pattern takes four units: one-unit bars at 0 and 2.
    x += 4;
    for (std::size_t i = 0; i < codigo.size(); i += 2) {
        const char* barrasDoPar = kPatterns[codigo[i] - '0'];
        const char* espacosDoPar = kPatterns[codigo[i + 1] - '0'];
        for (int e = 0; e < 5; ++e) {
            const int larguraBarra = barrasDoPar[e] == '1' ? kWide : 1;
            result.push_back({x, larguraBarra});
            // The next bar begins after this bar and the space coded by the pair's second digit.
            x += larguraBarra + (espacosDoPar[e] == '1' ? kWide : 1);
        }
    }
    // Stop: wide bar, narrow space, narrow bar.
    result.push_back({x, kWide});
    // The narrow stop bar follows a one-unit space after the wide one.
    result.push_back({x + kWide + 1, 1});
    return result;
}

int Interleaved2of5::widthInUnits(std::string_view codigo) {
    const int pares = static_cast<int>(codigo.size() / 2);
    // Each pair has two wide and three narrow bars plus the same in spaces: 2 * (3 + 2 * 3) = 18
    // units. The stop pattern adds 3 + 1 + 1. For 44 digits: 4 + 22 * 18 + 5 = 405.
    return 4 + pares * 2 * (3 + 2 * kWide) + kWide + 2;
}

void Interleaved2of5::paint(QPainter& painter, const QRectF& area, std::string_view codigo) {
    const std::vector<Bar> lista = bars(codigo);
    painter.save();
    painter.fillRect(area, Qt::white);
    // One unit may be a fractional width, so the symbol always fills the area's width exactly.
    const double unidade = area.width() / widthInUnits(codigo);
    for (const Bar& b : lista)
        painter.fillRect(
            QRectF(area.left() + b.start * unidade, area.top(), b.largura * unidade, area.height()),
            Qt::black);
    painter.restore();
}

QImage Interleaved2of5::image(std::string_view codigo, int unitPixels) {
    // Called first so an unencodable code throws before any GUI set-up or image allocation.
    bars(codigo);
    ensureGuiApplication();
    const int largura = widthInUnits(codigo);
    QImage image(largura * unitPixels, kHeight * unitPixels, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paint(painter, QRectF(0, 0, image.width(), image.height()), codigo);
    return image;
}

} // namespace boleto
