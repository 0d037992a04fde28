#pragma once

#include "forms/base/toolbar_glyphs.h"

#include <QString>

class QFrame;
class QWidget;

namespace forms {

class SpeedButton;

// The toolbar strip at the top of the base windows: `Panel_ToolBar` (37 high, white) holding
// `Panel_TopToolBar` (5 high), `ToolBar1` (30 high; its buttons, dividers and spacers sit side by side
// in the order added, hidden ones taking no room) and `Bevel_Panel` (a bottom line, 3 high).
class ToolbarStrip {
public:
    static constexpr int kHeight = 37;

    // Builds the strip inside `form`; it stays at the top and follows the form's width.
    explicit ToolbarStrip(QWidget* form);

    QFrame* Panel_ToolBar;
    QFrame* Panel_TopToolBar;
    QWidget* ToolBar1;
    QFrame* Bevel_Panel;

    SpeedButton* addButton(const QString& name, const QString& caption, const QString& hint,
                           Glyph glyph) const;
    // A divider between button groups, 8 wide.
    QFrame* addDivider(const QString& name) const;
    // A thin white spacer panel.
    QFrame* addSeparatorPanel(int width, const QString& name) const;

private:
    void append(QWidget* item) const;
};

} // namespace forms
