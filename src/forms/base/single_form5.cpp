/*
 * Turns the base window into a resizable window with a minimise button and an Exit toolbar button.
 * A context menu has one Sair item, also bound to Esc, which clicks that button.
 */
#include "forms/base/single_form5.h"

#include "forms/base/speed_button.h"
#include "platform/ui/handler_dispatch.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>

TF_Single_Form5::TF_Single_Form5(QWidget* parent) : TF_Global_Form5(parent) {
    setObjectName(QStringLiteral("F_Single_Form5"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
    SetKeyPreview(true);
    // Undoes the base window's fixed border and size limits, so the window can be resized from its
    // 398 x 210 start.
    SetFixedBorder(false);
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    SetClientSize(398, 210);

    B_Sair = Toolbar().addButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                                 QStringLiteral("Fechar a tela"), forms::Glyph::Exit);
    ui::bindHandler(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(B_Sair); });

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Sair1 = PopupMenu3->addAction(QStringLiteral("&Sair"));
    Sair1->setObjectName(QStringLiteral("Sair1"));
    // The shortcut works anywhere in the window. Adding the action to the window below is what
    // keeps Esc working while the menu is hidden.
    Sair1->setShortcut(QKeySequence(Qt::Key_Escape));
    Sair1->setShortcutContext(Qt::WindowShortcut);
    addAction(Sair1);
    ui::bindHandler(Sair1, &QAction::triggered, this, [this] { Sair1Click(Sair1); });
}

void TF_Single_Form5::FormCreate(QObject*) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TF_Single_Form5::FormKeyPress(QObject*, QChar& Key) {
    EnterAsTab(Key, true);
}

void TF_Single_Form5::B_SairClick(QObject*) {
    close();
}

void TF_Single_Form5::Sair1Click(QObject*) {
    // Goes through the button, so Esc and the menu take the same path as a toolbar click.
    B_Sair->click();
}

void TF_Single_Form5::contextMenuEvent(QContextMenuEvent* event) {
    // Any right-click in the window that no child handles opens this menu at the cursor.
    PopupMenu3->popup(event->globalPos());
}
