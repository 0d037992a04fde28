/*
 * Builds a logo as an in-memory 24-bit uncompressed BMP file: a 54-byte header (14-byte file
 * header plus 40-byte info header) written field by field in little-endian order through put16 and
 * put32, then the pixel rows. Each pixel is navy tinted per company, or white for the three-pixel
 * border and for a six-times enlarged "V" from LetterV.
 */
#include "platform/oracle/demo/demo_logo.h"

#include <array>
#include <cstdint>

namespace oracle::demo {

namespace {

constexpr int Width = 120;
constexpr int Height = 60;

void put16(std::vector<unsigned char>& out, std::uint16_t v) {
    out.push_back(v & 0xff);
    out.push_back(v >> 8);
}

void put32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back((v >> (8 * i)) & 0xff);
}

// A 5x7 block letter "V".
constexpr std::array<const char*, 7> LetterV{"X...X", "X...X", "X...X", "X...X", ".X.X.", ".X.X.", "..X.."};

} // namespace

std::vector<unsigned char> companyLogoBitmap(int company) {
    // Each BMP row is padded to a multiple of four bytes; here 120 * 3 = 360 is already aligned,
    // so pixelBytes is 21600 and the file is 21654 bytes.
    const int rowBytes = (Width * 3 + 3) & ~3;
    const std::uint32_t pixelBytes = std::uint32_t(rowBytes * Height);
    std::vector<unsigned char> out;
    out.reserve(54 + pixelBytes);
    out.push_back('B');
    out.push_back('M');
    put32(out, 54 + pixelBytes);
    put32(out, 0);
    put32(out, 54);
    put32(out, 40);
    put32(out, Width);
    put32(out, Height);
    put16(out, 1);
    put16(out, 24);
    put32(out, 0);
    put32(out, pixelBytes);
    put32(out, 2835);
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);

    // Five tints repeat: company 7 gives 40 * 2 = 80, so green is 32 + 80 = 112.
    const unsigned char tint = static_cast<unsigned char>(40 * (company % 5));
    for (int y = Height - 1; y >= 0; --y) { // bitmaps store the bottom row first
        int written = 0;
        for (int x = 0; x < Width; ++x) {
            const bool border = x < 3 || y < 3 || x >= Width - 3 || y >= Height - 3;
            // Each LetterV cell covers 6x6 pixels from (45, 9); the x >= 45 and y >= 9 tests are
            // needed because division truncates toward zero, making x = 40 give cell 0 too.
            const int cellX = (x - 45) / 6, cellY = (y - 9) / 6;
            const bool letter =
                x >= 45 && y >= 9 && cellX < 5 && cellY < 7 && LetterV[std::size_t(cellY)][cellX] == 'X';
            unsigned char r = 0, g = 32, b = 128; // navy
            if (letter || border)
                r = g = b = 255;
            else
                g = static_cast<unsigned char>(g + tint);
            // BMP pixels are stored blue, green, red.
            out.push_back(b);
            out.push_back(g);
            out.push_back(r);
            written += 3;
        }
        for (; written < rowBytes; ++written)
            out.push_back(0);
    }
    return out;
}

} // namespace oracle::demo
