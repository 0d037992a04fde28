/*
 * A base for search dialogs: a white toolbar with OK and Cancela, Panel1 for the subclass's
 * controls, and a grid over m_query that fills the rest. While shown, the dialog filters key
 * presses application-wide and hands Return, Enter, Escape and F3 pressed inside it to the virtual
 * keyPressed. openQuery and closeQuery reload the grid after each change to the query so its model
 * matches the result. hasRows and hasSecondRow fetch only as many rows as they need.
 */
#include "lookup/search/search_dialog.h"

#include "platform/ui/handler_dispatch.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>
#include <string>

namespace varno {

namespace {

constexpr int kToolBarHeight = 37;
const QColor kNavy(0, 0, 128);

QWidget* whiteToolBar(QWidget* parent) {
    auto* bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setFixedHeight(kToolBarHeight);
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, Qt::white);
    bar->setPalette(palette);
    return bar;
}

} // namespace

// The vertical layout is toolbar, bevel, Panel1 and then the grid, which takes the spare height.
// Subclasses append below the grid.
SearchDialog::SearchDialog(QWidget* owner, const QString& name, const QString& gridName, QSize clientSize)
    : QDialog(owner) {
    setObjectName(name);
    setWindowTitle(QStringLiteral("Pesquisa "));
    resize(clientSize);
    m_query.setDatabaseName("Data_Base");

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);

    QWidget* toolBar = whiteToolBar(this);
    m_toolBarLayout = new QHBoxLayout(toolBar);
    m_toolBarLayout->setContentsMargins(4, 2, 4, 2);
    m_toolBarLayout->setSpacing(2);
    B_OK = addToolButton(QStringLiteral("B_OK"), QStringLiteral("&OK"));
    B_Cancela = addToolButton(QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"));
    m_toolBarLayout->addStretch();
    m_layout->addWidget(toolBar);
    auto* bevel = new QFrame(this);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    m_layout->addWidget(bevel);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    m_layout->addWidget(Panel1);

    DBGrid1 = new DataGrid(m_query, this);
    DBGrid1->setObjectName(gridName);
    m_layout->addWidget(DBGrid1, 1);

    ui::bindHandler(B_OK, &QToolButton::clicked, this, [this] { accept(); });
    ui::bindHandler(B_Cancela, &QToolButton::clicked, this, [this] { cancel(); });
    ui::bindHandler(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { rowDoubleClicked(); });
}

// Buttons are appended to the toolbar layout, so any added after the constructor's stretch land at
// its right unless moved.
QToolButton* SearchDialog::addToolButton(const QString& name, const QString& caption) {
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setText(caption);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setMinimumSize(75, 30);
    QFont bold = button->font();
    bold.setBold(true);
    button->setFont(bold);
    // Navy while enabled; a disabled button keeps the style's greyed text, so it looks disabled.
    QPalette colours = button->palette();
    colours.setColor(QPalette::Active, QPalette::ButtonText, kNavy);
    colours.setColor(QPalette::Inactive, QPalette::ButtonText, kNavy);
    button->setPalette(colours);
    m_toolBarLayout->addWidget(button);
    return button;
}

// Subclasses call this after construction. OK1 and Cancela1 are bound here, while Pesquisar1 is
// left for the subclass to bind.
void SearchDialog::buildGridMenu(const QString& searchCaption) {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Pesquisar1 = PopupMenu1->addAction(searchCaption + QStringLiteral("\tF3"));
    Pesquisar1->setObjectName(QStringLiteral("Pesquisar1"));
    PopupMenu1->addSeparator();
    OK1 = PopupMenu1->addAction(QStringLiteral("OK\tEnter"));
    OK1->setObjectName(QStringLiteral("OK1"));
    Cancela1 = PopupMenu1->addAction(QStringLiteral("Cancela\tEsc"));
    Cancela1->setObjectName(QStringLiteral("Cancela1"));
    ui::bindHandler(OK1, &QAction::triggered, this, [this] { accept(); });
    ui::bindHandler(Cancela1, &QAction::triggered, this, [this] { cancel(); });

    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at)); });
}

bool SearchDialog::run(QObject* sender, const std::function<void()>& handler) {
    return ui::HandlerDispatch::run(sender, handler);
}

// The grid is reloaded whether the open succeeds or throws, so the model never keeps the counts of
// a previous result. The exception still reaches the caller.
void SearchDialog::openQuery() {
    try {
        m_query.open();
    } catch (...) {
        DBGrid1->Reload();
        throw;
    }
    DBGrid1->Reload();
}

void SearchDialog::closeQuery() {
    m_query.close();
    DBGrid1->Reload();
}

// It throws out_of_range when the query is closed or the column is outside its fields. It returns
// a null variant when no row is current.
db::Variant SearchDialog::currentValue(int column) {
    if (!isOpen(m_query) || column < 0 || column >= int(m_query.fields().size()))
        throw std::out_of_range("List index out of bounds (" + std::to_string(column) + ")");
    const int row = DBGrid1->CurrentRow();
    if (row < 0)
        return db::Variant::null();
    return DBGrid1->Model().Value(row, column);
}

// Fetching at most one row is enough to tell an empty result.
bool SearchDialog::hasRows() {
    return DBGrid1->Model().FetchUpTo(1) >= 1;
}

// Fetching at most two rows tells one row from several without reading the whole result.
bool SearchDialog::hasSecondRow() {
    return DBGrid1->Model().FetchUpTo(2) >= 2;
}

void SearchDialog::centreOnScreen() {
    if (const QScreen* screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

bool SearchDialog::isInside(QWidget* widget) const {
    return widget && (widget == this || isAncestorOf(widget));
}

// Installed on the application, this filter sees key presses for every widget and acts only on
// those inside this dialog. Any modifier other than the keypad lets the key pass, so Ctrl+Return
// is left alone. Keypad Enter is treated as Return.
bool SearchDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return QDialog::eventFilter(watched, event);
    auto* target = static_cast<QWidget*>(watched);
    if (!isInside(target))
        return QDialog::eventFilter(watched, event);
    const auto* keyEvent = static_cast<QKeyEvent*>(event);
    if (keyEvent->modifiers() & ~(Qt::KeypadModifier))
        return QDialog::eventFilter(watched, event);
    int key = keyEvent->key();
    if (key == Qt::Key_Enter)
        key = Qt::Key_Return;
    if (key != Qt::Key_Return && key != Qt::Key_Escape && key != Qt::Key_F3)
        return QDialog::eventFilter(watched, event);
    // Esc never falls through to the dialog's own cancelling: each dialog decides where it cancels.
    return keyPressed(target, key) || key == Qt::Key_Escape;
}

void SearchDialog::showEvent(QShowEvent* event) {
    // The filter is in place only while the dialog is shown, and hideEvent removes it, so a hidden
    // dialog intercepts no keys.
    qApp->installEventFilter(this);
    QDialog::showEvent(event);
}

void SearchDialog::hideEvent(QHideEvent* event) {
    qApp->removeEventFilter(this);
    QDialog::hideEvent(event);
}

} // namespace varno
