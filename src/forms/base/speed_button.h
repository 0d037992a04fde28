#pragma once

#include <QToolButton>

namespace forms {

// The flat toolbar button of the base windows: 65 x 26, glyph above a navy bold caption, raised
// frame under the mouse, sunken while pressed. It never takes the focus, so clicking it leaves the
// focused field where it is until the button's own handler takes the focus off it.
class SpeedButton : public QToolButton {
    Q_OBJECT

public:
    static constexpr int kWidth = 65;
    static constexpr int kHeight = 26;
    static constexpr int kGlyphSize = 14;

    explicit SpeedButton(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {kWidth, kHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The font of the toolbar captions: bold "MS Sans Serif", 11 pixels.
QFont toolbarFont();

} // namespace forms
