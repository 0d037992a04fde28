#include "boleto/engine/barcode_image.h"

#include "boleto/engine/errors.h"
#include "boleto/engine/gui_application.h"

#include <QPainter>

namespace boleto {

namespace {

// Narrow (0) and wide (1) elements of each digit.
constexpr const char* kPadroes[10] = {"00110", "10001", "01001", "11000", "00101",
                                      "10100", "01100", "00011", "10010", "01010"};
constexpr int kLargo = 3;

bool codificavel(std::string_view codigo) {
    if (codigo.empty() || codigo.size() % 2 != 0)
        return false;
    for (char c : codigo)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace

std::vector<Interleaved2of5::Barra> Interleaved2of5::barras(std::string_view codigo) {
    if (!codificavel(codigo))
        throw Erro("O código de barras \"" + std::string(codigo) +
                   "\" não pode ser impresso: ele precisa de um número par de dígitos, sem letras");
    std::vector<Barra> result;
    int x = 0;
    // Start: narrow bar, narrow space, narrow bar, narrow space.
    result.push_back({x, 1});
    result.push_back({x + 2, 1});
    x += 4;
    for (std::size_t i = 0; i < codigo.size(); i += 2) {
        const char* barrasDoPar = kPadroes[codigo[i] - '0'];
        const char* espacosDoPar = kPadroes[codigo[i + 1] - '0'];
        for (int e = 0; e < 5; ++e) {
            const int larguraBarra = barrasDoPar[e] == '1' ? kLargo : 1;
            result.push_back({x, larguraBarra});
            x += larguraBarra + (espacosDoPar[e] == '1' ? kLargo : 1);
        }
    }
    // Stop: wide bar, narrow space, narrow bar.
    result.push_back({x, kLargo});
    result.push_back({x + kLargo + 1, 1});
    return result;
}

int Interleaved2of5::larguraEmUnidades(std::string_view codigo) {
    const int pares = static_cast<int>(codigo.size() / 2);
    return 4 + pares * 2 * (3 + 2 * kLargo) + kLargo + 2;
}

void Interleaved2of5::desenhar(QPainter& painter, const QRectF& area, std::string_view codigo) {
    const std::vector<Barra> lista = barras(codigo);
    painter.save();
    painter.fillRect(area, Qt::white);
    const double unidade = area.width() / larguraEmUnidades(codigo);
    for (const Barra& b : lista)
        painter.fillRect(
            QRectF(area.left() + b.inicio * unidade, area.top(), b.largura * unidade, area.height()),
            Qt::black);
    painter.restore();
}

QImage Interleaved2of5::imagem(std::string_view codigo, int unitPixels) {
    barras(codigo);
    garantirAplicacaoGrafica();
    const int largura = larguraEmUnidades(codigo);
    QImage image(largura * unitPixels, kAltura * unitPixels, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    desenhar(painter, QRectF(0, 0, image.width(), image.height()), codigo);
    return image;
}

} // namespace boleto
