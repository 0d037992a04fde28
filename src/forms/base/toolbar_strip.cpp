/*
 * Builds the white toolbar strip of a form as nested frames and layouts, and adds buttons,
 * dividers and spacers to its button row through append, which keeps them packed to the left in
 * the order they are added.
 */
#include "forms/base/toolbar_strip.h"

#include "forms/base/speed_button.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace forms {

namespace {

QFrame* whitePanel(QWidget* parent, const QString& name) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    // Without autofill the frame would not paint its Window colour and the form's background would
    // show through.
    panel->setAutoFillBackground(true);
    QPalette colours = panel->palette();
    colours.setColor(QPalette::Window, Qt::white);
    panel->setPalette(colours);
    return panel;
}

} // namespace

ToolbarStrip::ToolbarStrip(QWidget* form) {
    Panel_ToolBar = whitePanel(form, QStringLiteral("Panel_ToolBar"));
    Panel_ToolBar->setFixedHeight(kHeight);
    auto* column = new QVBoxLayout(Panel_ToolBar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    Panel_TopToolBar = whitePanel(Panel_ToolBar, QStringLiteral("Panel_TopToolBar"));
    Panel_TopToolBar->setFixedHeight(5);
    ToolBar1 = whitePanel(Panel_ToolBar, QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(30);
    // Buttons sit side by side in the order added; a hidden one leaves no gap.
    auto* row = new QHBoxLayout(ToolBar1);
    // The four-pixel bottom margin leaves 30 - 4 = 26 pixels, the height of a SpeedButton, so
    // buttons fill the row exactly.
    row->setContentsMargins(0, 0, 0, 4);
    row->setSpacing(0);
    // This trailing stretch has to stay last: append inserts before it, which pushes every item to
    // the left.
    row->addStretch();
    Bevel_Panel = new QFrame(Panel_ToolBar);
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);
    Bevel_Panel->setFixedHeight(3);

    column->addWidget(Panel_TopToolBar);
    column->addWidget(ToolBar1);
    // The stretch takes any spare height, keeping the bevel line at the bottom of the panel.
    column->addStretch();
    column->addWidget(Bevel_Panel);
}

void ToolbarStrip::append(QWidget* item) const {
    auto* row = static_cast<QHBoxLayout*>(ToolBar1->layout());
    // count() - 1 is the index of the trailing stretch; inserting there keeps adding order, so
    // buttons added A, B, C sit as A B C followed by the stretch.
    row->insertWidget(row->count() - 1, item);
}

SpeedButton* ToolbarStrip::addButton(const QString& name, const QString& caption, const QString& hint,
                                     Glyph glyph) const {
    auto* button = new SpeedButton(ToolBar1);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setIcon(toolbarGlyph(glyph));
    append(button);
    return button;
}

QFrame* ToolbarStrip::addDivider(const QString& name) const {
    auto* divider = new QFrame(ToolBar1);
    divider->setObjectName(name);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    divider->setFixedSize(8, SpeedButton::kHeight);
    append(divider);
    return divider;
}

QFrame* ToolbarStrip::addSeparatorPanel(int width, const QString& name) const {
    QFrame* panel = whitePanel(ToolBar1, name);
    panel->setFixedSize(width, SpeedButton::kHeight);
    append(panel);
    return panel;
}

} // namespace forms
