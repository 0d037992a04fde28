/*
 * Builds the base window by taking the toolbar strip's panels into public fields, adding one
 * separator panel, docking the strip at the top, and fixing the border and the 398 x 210 client
 * area.
 */
#include "forms/base/global_form5.h"

#include <QFrame>

TF_Global_Form5::TF_Global_Form5(QWidget* parent) : forms::TForm(parent), m_toolbar(this) {
    setObjectName(QStringLiteral("F_Global_Form5"));
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);

    Panel_ToolBar = m_toolbar.Panel_ToolBar;
    Panel_TopToolBar = m_toolbar.Panel_TopToolBar;
    ToolBar1 = m_toolbar.ToolBar1;
    Bevel_Panel = m_toolbar.Bevel_Panel;
    Panel_Separator_1 = m_toolbar.addSeparatorPanel(1, QStringLiteral("Panel_Separator_1"));
    AlignTop(Panel_ToolBar);

    SetFixedBorder(true);
    SetClientSize(398, 210);
}
