#pragma once

#include "forms/base/global_form5.h"

class QAction;
class QMenu;

namespace forms {
class SpeedButton;
}

// A window that closes with its "Sair" button or Esc, and where Enter moves to the next field.
// Resizable, with system menu and minimise box; black font; sees the keys before its controls.
class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT

public:
    explicit TF_Single_Form5(QWidget* parent = nullptr);

    forms::SpeedButton* B_Sair;
    QMenu* PopupMenu3;
    QAction* Sair1;

protected:
    // Lets the screen repaint while a slow window is being built.
    void FormCreate(QObject* Sender) override;
    void FormKeyPress(QObject* Sender, QChar& Key) override;
    virtual void B_SairClick(QObject* Sender);
    // Clicks B_Sair, so whatever handles that button runs.
    virtual void Sair1Click(QObject* Sender);

    void contextMenuEvent(QContextMenuEvent* event) override;
};
