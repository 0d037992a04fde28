/*
 * Draws the toolbar pictures with a painter on a transparent 16-pixel pixmap, one drawing routine
 * per Glyph value chosen in drawGlyph, and wraps each in an icon together with a greyed copy for
 * the disabled state. Coordinates on half pixels put one-pixel antialiased lines exactly on whole
 * pixels, so outlines stay sharp.
 */
#include "forms/base/toolbar_glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace forms {

namespace {

constexpr int kSize = 16;

const QColor kInk(40, 40, 40);
const QColor kPaper(255, 255, 255);
const QColor kBlue(30, 90, 170);
const QColor kGreen(40, 140, 60);
const QColor kRed(190, 40, 40);
const QColor kGold(220, 170, 40);

// The white sheet shared by the print, export, details and save pictures, outlined in the ink
// colour.
void drawPage(QPainter& p, const QRectF& page) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawRect(page);
}

void drawExit(QPainter& p) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(150, 100, 50));
    p.drawRect(QRectF(2.5, 1.5, 7, 13)); // door
    p.setBrush(kGold);
    p.drawEllipse(QPointF(8, 8.5), 0.8, 0.8);
    // The arrow is a two-pixel round-capped shaft with a chevron head to the right of the door;
    // drawExport repeats the same shape in blue.
    p.setPen(QPen(kRed, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(9, 8), QPointF(14.5, 8));
    p.drawPolyline(QPolygonF({QPointF(12, 5.5), QPointF(14.5, 8), QPointF(12, 10.5)}));
}

void drawView(QPainter& p) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(60, 60, 70));
    p.drawRect(QRectF(1.5, 1.5, 13, 10)); // monitor
    p.setBrush(QColor(120, 180, 240));
    p.drawRect(QRectF(3, 3, 10, 7));
    p.setBrush(kInk);
    p.drawRect(QRectF(6.5, 11.5, 3, 2));
    p.drawRect(QRectF(4.5, 13.5, 7, 1));
    p.setPen(QPen(kPaper, 1));
    // The step of two draws the screen lines at y 5 and 7 only.
    for (int y = 5; y <= 8; y += 1 + 1)
        p.drawLine(QPointF(5, y), QPointF(11, y));
}

void drawPrint(QPainter& p) {
    drawPage(p, QRectF(4.5, 1.5, 7, 5));
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(170, 170, 180));
    p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1, 1); // body
    // The sheet coming out is drawn after the body, so it covers the body's lower edge from y 10.5
    // to 12.5.
    drawPage(p, QRectF(4.5, 10.5, 7, 4));
    p.setPen(QPen(kGreen, 1));
    p.drawPoint(QPointF(12.5, 8.5));
}

void drawExport(QPainter& p) {
    drawPage(p, QRectF(1.5, 1.5, 10, 13));
    p.setPen(QPen(kGreen, 1));
    // Rows at y 4.5, 7.5, 10.5 and 13.5 plus one column line at x 5.5 make a spreadsheet grid.
    for (double y = 4.5; y < 14; y += 3)
        p.drawLine(QPointF(2, y), QPointF(11, y));
    p.drawLine(QPointF(5.5, 2), QPointF(5.5, 14));
    p.setPen(QPen(kBlue, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(9, 10), QPointF(14.5, 10));
    p.drawPolyline(QPolygonF({QPointF(12.5, 8), QPointF(14.5, 10), QPointF(12.5, 12)}));
}

void drawSend(QPainter& p) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(250, 240, 200));
    p.drawRect(QRectF(1.5, 3.5, 13, 9));
    p.drawPolyline(QPolygonF({QPointF(1.5, 3.5), QPointF(8, 9), QPointF(14.5, 3.5)}));
}

void drawFind(QPainter& p) {
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(QColor(200, 230, 255));
    p.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
    p.setPen(QPen(QColor(110, 70, 30), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 10), QPointF(14, 14));
}

void drawDetails(QPainter& p) {
    drawPage(p, QRectF(2.5, 1.5, 11, 13));
    p.setPen(QPen(kBlue, 1));
    // Text lines at y 4.5, 6.5 and 8.5 run to 11.5; those at 10.5 and 12.5 stop at 9.5, a shorter
    // closing paragraph.
    for (double y = 4.5; y < 13; y += 2)
        p.drawLine(QPointF(4.5, y), QPointF(y < 10 ? 11.5 : 9.5, y));
}

void drawChart(QPainter& p) {
    p.setPen(QPen(kInk, 1));
    p.drawLine(QPointF(1.5, 1.5), QPointF(1.5, 14.5));
    p.drawLine(QPointF(1.5, 14.5), QPointF(14.5, 14.5));
    const QColor colours[] = {kBlue, kGreen, kRed};
    const double heights[] = {6, 11, 8};
    for (int bar = 0; bar < 3; ++bar) {
        p.setBrush(colours[bar]);
        // Bars start at x 3.5, 7.5 and 11.5, each 3 wide, and stand on y 14, so their tops fall at
        // 8, 3 and 6.
        p.drawRect(QRectF(3.5 + bar * 4, 14 - heights[bar], 3, heights[bar]));
    }
}

// A diskette: the dark body, the metal shutter at the top and the white label below.
void drawSave(QPainter& p) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(kBlue);
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    p.setBrush(QColor(190, 190, 200));
    p.drawRect(QRectF(4.5, 1.5, 7, 4));
    p.setBrush(kInk);
    p.drawRect(QRectF(9, 2.5, 1.5, 2));
    drawPage(p, QRectF(3.5, 8.5, 9, 6));
}

// An open folder, to choose where a file goes.
void drawFolder(QPainter& p) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(200, 150, 40));
    p.drawPolygon(QPolygonF({QPointF(1.5, 3.5), QPointF(6, 3.5), QPointF(7.5, 5), QPointF(13.5, 5),
                             QPointF(13.5, 13.5), QPointF(1.5, 13.5)}));
    p.setBrush(kGold);
    // The front flap is drawn second so it overlaps the back, and its top edge reaching out to x
    // 15 tilts it open.
    p.drawPolygon(QPolygonF({QPointF(1.5, 13.5), QPointF(4, 7.5), QPointF(15, 7.5), QPointF(13.5, 13.5)}));
}

QPixmap drawGlyph(Glyph glyph) {
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    switch (glyph) {
    case Glyph::Exit:
        drawExit(painter);
        break;
    case Glyph::View:
        drawView(painter);
        break;
    case Glyph::Print:
        drawPrint(painter);
        break;
    case Glyph::Export:
        drawExport(painter);
        break;
    case Glyph::Send:
        drawSend(painter);
        break;
    case Glyph::Find:
        drawFind(painter);
        break;
    case Glyph::Details:
        drawDetails(painter);
        break;
    case Glyph::Chart:
        drawChart(painter);
        break;
    case Glyph::Save:
        drawSave(painter);
        break;
    case Glyph::Folder:
        drawFolder(painter);
        break;
    }
    return pixmap;
}

// The disabled image: the glyph in light grey, as the toolkit's disabled buttons show it.
QPixmap greyedOut(const QPixmap& normal) {
    // Converting to 32-bit ARGB lets each scan line be read as QRgb values whatever format the
    // pixmap had.
    QImage image = normal.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // A grey level g from 0 to 255 becomes 128 + g / 2, so black turns to 128 and white
            // stays 255; the alpha is kept, so transparent areas stay transparent.
            const int grey = 128 + qGray(line[x]) / 2;
            line[x] = qRgba(grey, grey, grey, qAlpha(line[x]));
        }
    }
    return QPixmap::fromImage(image);
}

} // namespace

QIcon toolbarGlyph(Glyph glyph) {
    const QPixmap normal = drawGlyph(glyph);
    QIcon icon;
    // Both modes are given explicitly, so a disabled button asking for QIcon::Disabled gets this
    // grey image instead of one the toolkit derives itself.
    icon.addPixmap(normal, QIcon::Normal);
    icon.addPixmap(greyedOut(normal), QIcon::Disabled);
    return icon;
}

} // namespace forms
