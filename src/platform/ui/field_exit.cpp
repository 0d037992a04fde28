#include "platform/ui/field_exit.h"

#include "platform/ui/abort.h"
#include "platform/ui/handler_dispatch.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QPointer>
#include <QWidget>

#include <utility>

namespace ui {

namespace {

constexpr char kRunsOwnExit[] = "varnoRunsOwnExit";

// The exit handler of one field; a child of the field, watching its focus unless the field runs its
// own exit step.
class ExitHandler : public QObject {
public:
    ExitHandler(QWidget* field, std::function<void()> handler)
        : QObject(field), m_handler(std::move(handler)) {
        setObjectName(QStringLiteral("varnoExitHandler"));
        if (!field->property(kRunsOwnExit).toBool())
            field->installEventFilter(this);
    }

    const std::function<void()>& Handler() const { return m_handler; }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusOut)
            FieldExit::run(static_cast<QWidget*>(watched), static_cast<QFocusEvent*>(event)->reason());
        return false;
    }

private:
    std::function<void()> m_handler;
};

ExitHandler* handlerOf(const QWidget* field) {
    return field->findChild<ExitHandler*>(QStringLiteral("varnoExitHandler"), Qt::FindDirectChildrenOnly);
}

// Swallows the mouse press, double click and release that moved the focus out of a field which then
// refused to let it go, so the click never reaches the widget it was meant for.
class ClickCanceller : public QObject {
public:
    static void Arm(QWidget* field) {
        static QPointer<ClickCanceller> canceller;
        if (!canceller)
            canceller = new ClickCanceller(qApp);
        canceller->m_field = field;
        qApp->removeEventFilter(canceller);
        qApp->installEventFilter(canceller);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return watched != m_field;
        case QEvent::MouseButtonRelease:
            if (watched == m_field)
                return false;
            Disarm();
            return true;
        case QEvent::KeyPress:
            Disarm();
            return false;
        default:
            return false;
        }
    }

private:
    using QObject::QObject;

    void Disarm() { qApp->removeEventFilter(this); }

    QPointer<QWidget> m_field;
};

} // namespace

void FieldExit::SetOnExit(QWidget* field, std::function<void()> handler) {
    delete handlerOf(field);
    if (handler)
        new ExitHandler(field, std::move(handler));
}

void FieldExit::SetRunsOwnExit(QWidget* field) {
    field->setProperty(kRunsOwnExit, true);
    if (ExitHandler* handler = handlerOf(field))
        field->removeEventFilter(handler);
}

bool FieldExit::MovesWithinWindow(Qt::FocusReason reason) {
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

bool FieldExit::run(QWidget* field, Qt::FocusReason reason) {
    const ExitHandler* handler = handlerOf(field);
    if (!handler || !MovesWithinWindow(reason))
        return true;
    // The check may replace itself or close the window; run a copy and look at the field afterwards.
    const std::function<void()> check = handler->Handler();
    const QPointer<QWidget> guarded(field);
    if (HandlerDispatch::run(field, check))
        return true;
    if (guarded)
        Refuse(field, reason);
    return false;
}

void FieldExit::Refuse(QWidget* field, Qt::FocusReason reason) {
    if (reason == Qt::MouseFocusReason)
        ClickCanceller::Arm(field);
    field->setFocus(Qt::OtherFocusReason);
}

void FieldExit::LeaveFocusedField(QWidget* window) {
    QWidget* field = window->focusWidget();
    if (!field || field == window || !field->hasFocus())
        return;
    field->clearFocus();
    if (field->hasFocus())
        abortSilently();
}

} // namespace ui
