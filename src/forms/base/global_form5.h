#pragma once

#include "forms/base/form.h"
#include "forms/base/toolbar_strip.h"

class QFrame;

// The root of the query windows: a window with the standard toolbar strip and nothing else.
// Caption "<Inserir um Título>", client area 398 x 210, fixed border, white "MS Sans Serif" 11 px.
class TF_Global_Form5 : public forms::TForm {
    Q_OBJECT

public:
    explicit TF_Global_Form5(QWidget* parent = nullptr);

    QFrame* Panel_ToolBar;
    QFrame* Panel_TopToolBar;
    QWidget* ToolBar1;
    QFrame* Bevel_Panel;
    QFrame* Panel_Separator_1;

protected:
    const forms::ToolbarStrip& Toolbar() const { return m_toolbar; }

private:
    forms::ToolbarStrip m_toolbar;
};
