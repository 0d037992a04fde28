#pragma once

#include <Qt>

#include <functional>

class QWidget;

namespace ui {

// Field-exit checks. When the focus leaves a field, the framework runs the field's exit handler
// through the handler dispatcher. A handler refuses the value by throwing (normally ui::abortSilently() after
// its own message box); then the focus goes back to the field and the action that took it away is
// cancelled: a mouse click that moved the focus never reaches its target, and a toolbar action that
// calls LeaveFocusedField stops with a silent abort.
//
// Focus moving to another window or to a pop-up menu is not leaving the field: no check runs.
class FieldExit {
public:
    // Sets the exit handler of `field` (an empty function removes it).
    static void SetOnExit(QWidget* field, std::function<void()> handler);

    // For controls that run their own exit step (TNumEdit, with its range check first): the framework
    // then does not watch the control's focus and the control calls run itself when the focus leaves.
    static void SetRunsOwnExit(QWidget* field);

    // Runs the exit handler of `field`, if any, for a focus change of `reason`. Returns false when the
    // handler refused the value; the field has then been given the focus back.
    static bool run(QWidget* field, Qt::FocusReason reason);

    // Gives the focus back to `field` after it refused to let it go, and cancels the mouse click that
    // took it away when `reason` says the mouse did.
    static void Refuse(QWidget* field, Qt::FocusReason reason);

    // Takes the focus off the focused control of `window` (the window keeps the focus itself) so that
    // its exit step runs now. Throws ui::EAbort when the control refused to let the focus go.
    static void LeaveFocusedField(QWidget* window);

    // Whether `reason` stands for the focus moving between the controls of a window, rather than to or
    // from another window or a pop-up menu.
    static bool MovesWithinWindow(Qt::FocusReason reason);
};

} // namespace ui
