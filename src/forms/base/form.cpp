/*
 * Base dialog of the module's windows, turning Qt events into the overridable Form* operations and
 * holding the shared key handling. event() fires FormCreate on the first Polish and FormDestroy on
 * DeferredDelete. showEvent centres the window on its first non-spontaneous show and then calls
 * FormShow. With key preview on, the window filters key presses application-wide and hands each
 * typed character of its own focused control to FormKeyPress. The key is dropped when the handler
 * clears it or the dispatcher's run returns false; EnterAsTab is the helper handlers call for
 * Enter.
 */
#include "forms/base/form.h"

#include "platform/ui/handler_dispatch.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTableView>
#include <QTextEdit>
#include <QTreeView>

namespace forms {

namespace {

constexpr QChar kEnter(13);

// The character a key press types, as the window's key preview sees it; Enter is character 13.
QChar previewCharacter(const QKeyEvent* event) {
    // Return and keypad Enter both map to 13, so handlers treat them alike.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return kEnter;
    const QString text = event->text();
    // Only a single printable character is previewed; arrows, function keys and multi-character
    // input give a null character and pass untouched.
    return text.size() == 1 && text.at(0).isPrint() ? text.at(0) : QChar();
}

// The item view that `widget` is part of (the view itself or its cell editor), if any.
QAbstractItemView* enclosingItemView(QWidget* widget) {
    // Stops at the window boundary, so a view in an enclosing window is never found.
    for (QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        if (auto* view = qobject_cast<QAbstractItemView*>(w))
            return view;
    }
    return nullptr;
}

bool isPackGrid(const QAbstractItemView* view) {
    // Tree views count as pack grids even without the property.
    return view->property(TForm::kPackGridProperty).toBool() || qobject_cast<const QTreeView*>(view);
}

bool isMultiLineEditor(const QWidget* widget) {
    return qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QTextEdit*>(widget);
}

void selectNextColumn(QTableView* grid) {
    const QAbstractItemModel* model = grid->model();
    if (!model || model->columnCount() == 0)
        return;
    const QModelIndex current = grid->currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    // The column wraps in the same row: with 3 columns, column 2 goes to 0; with no current cell,
    // row 0 column 0 is selected.
    const int column = current.isValid() ? (current.column() + 1) % model->columnCount() : 0;
    grid->setCurrentIndex(model->index(row, column));
}

} // namespace

TForm::TForm(QWidget* parent) : QDialog(parent) {
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    setFont(font);
}

TForm::~TForm() {
    // qApp can be gone when a window outlives the application object; otherwise the filter is
    // removed so the application never calls a destroyed window.
    if (qApp)
        qApp->removeEventFilter(this);
}

void TForm::SetClientSize(int width, int height) {
    if (m_fixedBorder)
        setFixedSize(width, height);
    else
        resize(width, height);
}

void TForm::SetKeyPreview(bool preview) {
    m_keyPreview = preview;
    // Removing first means turning preview on twice still leaves exactly one filter, and turning
    // it off removes it.
    qApp->removeEventFilter(this);
    if (preview)
        qApp->installEventFilter(this);
}

void TForm::AlignTop(QWidget* panel) {
    m_topPanels.push_back(panel);
    LayOutTopPanels();
}

void TForm::LayOutTopPanels() {
    int top = 0;
    // Panels stack in the order they were added, each at full width; resizeEvent recomputes them,
    // so the widths follow the window.
    for (QWidget* panel : m_topPanels) {
        panel->setGeometry(0, top, width(), panel->height());
        top += panel->height();
    }
}

void TForm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    LayOutTopPanels();
}

bool TForm::event(QEvent* event) {
    // Polish comes before the first show, and m_created limits FormCreate to one call even if the
    // window is polished again.
    if (event->type() == QEvent::Polish && !m_created) {
        m_created = true;
        ui::HandlerDispatch::run(this, [this] { FormCreate(this); });
    } else if (event->type() == QEvent::DeferredDelete) {
        ui::HandlerDispatch::run(this, [this] { FormDestroy(this); });
    }
    return QDialog::event(event);
}

void TForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows, such as restoring from minimised, skip both centring and FormShow.
    if (event->spontaneous())
        return;
    if (!m_centred) {
        m_centred = true;
        if (const QScreen* screen = this->screen()) {
            QRect frame = frameGeometry();
            // Centres on the screen's available area; frameGeometry includes the title bar, so the
            // whole frame is centred.
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    ui::HandlerDispatch::run(this, [this] { FormShow(this); });
}

void TForm::keyPressEvent(QKeyEvent* event) {
    // QDialog would close on Esc and click its default button on Enter; these windows decide that
    // themselves (Esc as a menu shortcut, Enter in FormKeyPress).
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Ignoring the key passes it to the parent instead of letting QDialog close the window or
        // press its default button.
        event->ignore();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

bool TForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !m_keyPreview || !watched->isWidgetType())
        return QDialog::eventFilter(watched, event);
    // A key travels from the focused control up to its window; preview it once, on its way in.
    auto* receiver = static_cast<QWidget*>(watched);
    QWidget* focused = QApplication::focusWidget();
    // Only this window's focused control, or the window itself when nothing has focus, is
    // previewed; the same key propagating to ancestors is skipped, so each key reaches
    // FormKeyPress once.
    if (receiver->window() != this || (focused ? receiver != focused : receiver != this))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const QChar typed = previewCharacter(key);
    if (typed.isNull())
        return false;
    QChar result = typed;
    // When the dispatcher's run returns false, the key is consumed without reaching the control.
    if (!ui::HandlerDispatch::run(this, [this, &result] { FormKeyPress(this, result); }))
        return true;
    // Returning true consumes the key: a handler that clears result, as EnterAsTab does on Enter,
    // stops the control from seeing it; any other value, even a changed one, lets the original key
    // through.
    return result.isNull();
}

void TForm::EnterAsTab(QChar& key, bool packGridTakesEnter) {
    if (key != kEnter)
        return;
    QWidget* focused = QApplication::focusWidget();
    // Multi-line editors keep Enter for new lines.
    if (isMultiLineEditor(focused))
        return;
    if (QAbstractItemView* view = focused ? enclosingItemView(focused) : nullptr) {
        if (isPackGrid(view)) {
            // With packGridTakesEnter false, a pack grid gets no special case and the focus moves
            // on as outside grids.
            if (packGridTakesEnter)
                return;
        } else if (auto* grid = qobject_cast<QTableView*>(view)) {
            selectNextColumn(grid);
            return;
        }
    }
    // Clearing the key makes eventFilter consume it once the focus has moved.
    key = QChar();
    focusNextPrevChild(true);
}

} // namespace forms
