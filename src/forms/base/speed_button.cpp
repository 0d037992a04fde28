/*
 * Paints the flat toolbar button itself instead of leaving it to the style: the constructor fixes
 * size, font, navy caption colour and no focus, and paintEvent draws a one-pixel bevel only while
 * hovered or pressed, then the glyph and caption, both nudged one pixel down and right when
 * sunken.
 */
#include "forms/base/speed_button.h"

#include <QPainter>
#include <QStyle>

namespace forms {

namespace {

const QColor kNavy(0, 0, 128);

// Light edges on top and left with dark ones on bottom and right read as raised; passing the two
// colours the other way round reads as sunken.
void drawFrame(QPainter& painter, const QRect& rect, const QColor& topLeft, const QColor& bottomRight) {
    painter.setPen(topLeft);
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    painter.setPen(bottomRight);
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomRight());
}

} // namespace

QFont toolbarFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    font.setBold(true);
    return font;
}

SpeedButton::SpeedButton(QWidget* parent) : QToolButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(kGlyphSize, kGlyphSize));
    setFont(toolbarFont());
    setFixedSize(kWidth, kHeight);
    QPalette colours = palette();
    colours.setColor(QPalette::Active, QPalette::ButtonText, kNavy);
    colours.setColor(QPalette::Inactive, QPalette::ButtonText, kNavy);
    setPalette(colours);
}

void SpeedButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Shrinking by one pixel keeps the right and bottom lines inside the widget: on 65 x 26 they
    // fall on x 64 and y 25.
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    const bool sunken = isDown() || isChecked();
    if (isEnabled() && (sunken || underMouse())) {
        drawFrame(painter, frame, sunken ? palette().color(QPalette::Dark) : palette().color(QPalette::Light),
                  sunken ? palette().color(QPalette::Light) : palette().color(QPalette::Dark));
    }
    const int shift = sunken ? 1 : 0;
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    const QPixmap glyph = icon().pixmap(iconSize(), devicePixelRatioF(), mode);
    // The glyph is centred across the width, (65 - 14) / 2 = 25, one pixel from the top.
    painter.drawPixmap((width() - iconSize().width()) / 2 + shift, 1 + shift, glyph);

    // The caption takes what lies below the glyph: from y 15, 26 - 1 - 14 = 11 pixels high, the
    // pixel size of the toolbar font.
    const QRect caption(shift, 1 + iconSize().height() + shift, width(), height() - 1 - iconSize().height());
    painter.setFont(font());
    style()->drawItemText(&painter, caption, Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic,
                          palette(), isEnabled(), text(), QPalette::ButtonText);
}

} // namespace forms
