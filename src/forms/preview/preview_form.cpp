/*
 * A report preview window: a toolbar with exit, print, page navigation and zoom; a bands::Viewer
 * in the middle; and a status strip whose stop button is shown while pages are still being
 * produced. installPreviewWindow registers a presenter that creates the window, publishes it in
 * F_Preview, and calls Execute, which attaches the report and runs the window modally, maximised.
 * The page-number edit is the centre of control: it takes focus on show, its first focus-in
 * regenerates the report, its keys scroll and page the viewer, and leaving it or pressing Enter
 * jumps to the typed page. Viewer page changes write the current page back into it. The popup
 * menu's actions carry window-wide shortcuts and forward to the toolbar controls.
 */
#include "forms/preview/preview_form.h"

#include "forms/base/report_preview.h"
#include "forms/base/speed_button.h"
#include "forms/base/toolbar_glyphs.h"
#include "lookup/numedit/num_edit.h"
#include "platform/bands/report.h"
#include "platform/bands/viewer.h"
#include "platform/ui/field_exit.h"
#include "platform/ui/handler_dispatch.h"
#include "platform/ui/module_application.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

// Points at the window while the presenter's Execute runs; otherwise it is null.
TF_Preview* F_Preview = nullptr;

namespace {

constexpr int kLargeButtonWidth = 65;
constexpr int kLargeButtonHeight = 50;
// Within a page, PageDown and PageUp move the scroll bar by this many single steps.
constexpr int kPageScrollLines = 10;

// Zoom list texts and what they do to the viewer: a zoom setting, or a percentage when the setting is
// Percentage.
struct ZoomChoice {
    const char* text;
    bands::Viewer::ZoomSetting setting;
    int percentage;
};

// VeraduComboBox1Change matches these texts against the combo's current text, and BuildToolBar
// adds them in this order. "Tamanho Normal" and "100%" both give 100 percent. Index 0, page width,
// is the one FormShow selects.
const ZoomChoice kZoomChoices[] = {
    {"Largura da Página", bands::Viewer::ZoomSetting::PageWidth, 0},
    {"Página Inteira", bands::Viewer::ZoomSetting::WholePage, 0},
    {"Tamanho Normal", bands::Viewer::ZoomSetting::Percentage, 100},
    {"10%", bands::Viewer::ZoomSetting::Percentage, 10},
    {"25%", bands::Viewer::ZoomSetting::Percentage, 25},
    {"50%", bands::Viewer::ZoomSetting::Percentage, 50},
    {"75%", bands::Viewer::ZoomSetting::Percentage, 75},
    {"100%", bands::Viewer::ZoomSetting::Percentage, 100},
    {"150%", bands::Viewer::ZoomSetting::Percentage, 150},
};

forms::SpeedButton* navigationButton(QWidget* parent, const QString& name, const QString& hint,
                                     QStyle::StandardPixmap icon) {
    auto* button = new forms::SpeedButton(parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    // The icon comes from the parent's style, so it follows the platform theme.
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setFixedSize(24, 24);
    return button;
}

forms::SpeedButton* largeButton(QWidget* parent, const QString& name, const QString& caption,
                                const QString& hint, forms::Glyph glyph) {
    auto* button = new forms::SpeedButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setIcon(forms::toolbarGlyph(glyph));
    button->setFixedSize(kLargeButtonWidth, kLargeButtonHeight);
    return button;
}

} // namespace

TF_Preview::TF_Preview(QWidget* parent) : forms::TForm(parent) {
    setObjectName(QStringLiteral("F_Preview"));
    setWindowTitle(QStringLiteral("Visualização"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    SetClientSize(979, 692);

    BuildToolBar();
    ppViewer1 = new bands::Viewer(this);
    ppViewer1->setObjectName(QStringLiteral("ppViewer1"));

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // The status strip is fixed at 15 pixels, the same height as the stop button.
    Panel1->setFixedHeight(15);
    L_Status = new QLabel(QStringLiteral("..."), Panel1);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    QFont bold = L_Status->font();
    bold.setBold(true);
    L_Status->setFont(bold);
    QPalette black = L_Status->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    L_Status->setPalette(black);
    m_stopButton = new QToolButton(Panel1);
    m_stopButton->setObjectName(QStringLiteral("stopButton"));
    m_stopButton->setText(QStringLiteral("Interromper"));
    m_stopButton->setToolTip(
        QStringLiteral("Parar de processar o relatório e ficar com as páginas já prontas"));
    m_stopButton->setAutoRaise(true);
    m_stopButton->setFixedHeight(15);
    // Hidden until ppViewer1StatusChange sees the viewer producing pages.
    m_stopButton->setVisible(false);
    auto* statusLayout = new QHBoxLayout(Panel1);
    statusLayout->setContentsMargins(4, 0, 4, 0);
    statusLayout->addWidget(L_Status);
    statusLayout->addStretch(1);
    statusLayout->addWidget(m_stopButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    // The stretch factor of 1 gives the viewer all the height the toolbar and the status strip
    // leave.
    layout->addWidget(ppViewer1, 1);
    layout->addWidget(Panel1);

    // BindHandlers connects to widgets and actions created by BuildToolBar, the viewer steps and
    // BuildPopupMenu, so it has to come after all of them.
    BuildPopupMenu();
    BindHandlers();
}

void TF_Preview::BuildToolBar() {
    ToolBar1 = new QFrame(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(55);
    ToolBar1->setStyleSheet(QStringLiteral("#ToolBar1 { border-bottom: 1px solid palette(mid); }"));
    auto* bar = new QHBoxLayout(ToolBar1);
    bar->setContentsMargins(2, 2, 2, 3);

    B_Sair = largeButton(ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                         QStringLiteral("Fechar a janela"), forms::Glyph::Exit);
    B_Imprime = largeButton(ToolBar1, QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                            QStringLiteral("Imprimir o relatório"), forms::Glyph::Print);
    ToolButton7 = new QFrame(ToolBar1);
    ToolButton7->setObjectName(QStringLiteral("ToolButton7"));
    ToolButton7->setFrameShape(QFrame::VLine);
    ToolButton7->setFrameShadow(QFrame::Sunken);

    Panel2 = new QGroupBox(QStringLiteral("Paginação"), ToolBar1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    SpeedButton3 = navigationButton(Panel2, QStringLiteral("SpeedButton3"), QStringLiteral("Primeira página"),
                                    QStyle::SP_MediaSkipBackward);
    SpeedButton4 = navigationButton(Panel2, QStringLiteral("SpeedButton4"), QStringLiteral("Página anterior"),
                                    QStyle::SP_MediaSeekBackward);
    NumEdit1 = new TNumEdit(Panel2);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    NumEdit1->setFixedSize(34, 24);
    NumEdit1->setAlignment(Qt::AlignCenter);
    NumEdit1->setDecimals(0);
    NumEdit1->setShowSeparator(true);
    QFont numberFont = NumEdit1->font();
    numberFont.setBold(true);
    numberFont.setPixelSize(13);
    NumEdit1->setFont(numberFont);
    NumEdit1->setValue(1);
    NumEdit1->setToolTip(QStringLiteral("Ir para a página ..."));
    SpeedButton5 = navigationButton(Panel2, QStringLiteral("SpeedButton5"), QStringLiteral("Próxima página"),
                                    QStyle::SP_MediaSeekForward);
    SpeedButton6 = navigationButton(Panel2, QStringLiteral("SpeedButton6"), QStringLiteral("Última página"),
                                    QStyle::SP_MediaSkipForward);
    auto* paging = new QHBoxLayout(Panel2);
    paging->setContentsMargins(4, 0, 4, 2);
    for (QWidget* control : {static_cast<QWidget*>(SpeedButton3), static_cast<QWidget*>(SpeedButton4),
                             static_cast<QWidget*>(NumEdit1), static_cast<QWidget*>(SpeedButton5),
                             static_cast<QWidget*>(SpeedButton6)})
        paging->addWidget(control);

    Panel3 = new QGroupBox(QStringLiteral("Zoom"), ToolBar1);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    VeraduComboBox1 = new QComboBox(Panel3);
    VeraduComboBox1->setObjectName(QStringLiteral("VeraduComboBox1"));
    VeraduComboBox1->setToolTip(QStringLiteral("Zoom"));
    for (const ZoomChoice& choice : kZoomChoices)
        VeraduComboBox1->addItem(QString::fromUtf8(choice.text));
    auto* zoom = new QHBoxLayout(Panel3);
    zoom->setContentsMargins(4, 0, 4, 2);
    zoom->addWidget(VeraduComboBox1);

    bar->addWidget(B_Sair);
    bar->addWidget(B_Imprime);
    bar->addWidget(ToolButton7);
    bar->addWidget(Panel2);
    bar->addWidget(Panel3);
    bar->addStretch(1);
}

QAction* TF_Preview::AddMenuItem(const QString& name, const QString& caption, const QKeySequence& shortcut) {
    auto* item = new QAction(caption, this);
    item->setObjectName(name);
    item->setShortcut(shortcut);
    // The shortcuts work anywhere in this window, not only in the menu.
    item->setShortcutContext(Qt::WindowShortcut);
    PopupMenu1->addAction(item);
    addAction(item); // the shortcuts work while the menu is closed
    return item;
}

void TF_Preview::BuildPopupMenu() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Imprime1 = AddMenuItem(QStringLiteral("Imprime1"), QStringLiteral("Imprime"),
                           QKeySequence(Qt::CTRL | Qt::Key_P));
    N1 = PopupMenu1->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    Irparapgina1 = AddMenuItem(QStringLiteral("Irparapgina1"), QStringLiteral("Ir para página ..."),
                               QKeySequence(Qt::CTRL | Qt::Key_G));
    Zoom1 = AddMenuItem(QStringLiteral("Zoom1"), QStringLiteral("Zoom"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    N3 = PopupMenu1->addSeparator();
    N3->setObjectName(QStringLiteral("N3"));
    // Escape is Sair's shortcut, so it closes the window through the same path as B_Sair.
    Sair1 = AddMenuItem(QStringLiteral("Sair1"), QStringLiteral("Sair"), QKeySequence(Qt::Key_Escape));
}

void TF_Preview::BindHandlers() {
    using ui::bindHandler;
    bindHandler(B_Sair, &QAbstractButton::clicked, this, [this] { B_SairClick(B_Sair); });
    bindHandler(B_Imprime, &QAbstractButton::clicked, this, [this] { B_ImprimeClick(B_Imprime); });
    bindHandler(SpeedButton3, &QAbstractButton::clicked, this, [this] { SpeedButton3Click(SpeedButton3); });
    bindHandler(SpeedButton4, &QAbstractButton::clicked, this, [this] { SpeedButton4Click(SpeedButton4); });
    bindHandler(SpeedButton5, &QAbstractButton::clicked, this, [this] { SpeedButton5Click(SpeedButton5); });
    bindHandler(SpeedButton6, &QAbstractButton::clicked, this, [this] { SpeedButton6Click(SpeedButton6); });
    // QComboBox::activated fires only on a user's choice, so FormShow's setCurrentIndex does not
    // trigger this handler.
    bindHandler(VeraduComboBox1, &QComboBox::activated, this,
                [this] { VeraduComboBox1Change(VeraduComboBox1); });
    bindHandler(Imprime1, &QAction::triggered, this, [this] { Imprime1Click(Imprime1); });
    bindHandler(Irparapgina1, &QAction::triggered, this, [this] { Irparapgina1Click(Irparapgina1); });
    bindHandler(Zoom1, &QAction::triggered, this, [this] { Zoom1Click(Zoom1); });
    bindHandler(Sair1, &QAction::triggered, this, [this] { Sair1Click(Sair1); });
    bindHandler(ppViewer1, &bands::Viewer::pageChanged, this, [this] { ppViewer1PageChange(ppViewer1); });
    bindHandler(ppViewer1, &bands::Viewer::statusChanged, this, [this] { ppViewer1StatusChange(ppViewer1); });
    bindHandler(m_stopButton, &QAbstractButton::clicked, this, [this] { ppViewer1->stopProduction(); });
    // A failure while later pages are produced in the background goes to the module's error handling.
    connect(ppViewer1, &bands::Viewer::productionFailed, this, [this](const QString& message) {
        // The message is wrapped as a bands::ReportError, so it is handled the way exceptions from
        // the other handlers are.
        ui::HandlerDispatch::handleException(ppViewer1, std::make_exception_ptr(bands::ReportError(message)));
    });
    // Leaving the edit is handled through FieldExit. Focus-in and key presses reach eventFilter,
    // which is installed on the next step.
    ui::FieldExit::SetOnExit(NumEdit1, [this] { NumEdit1Exit(NumEdit1); });
    NumEdit1->installEventFilter(this);
}

void TF_Preview::AttachReport(bands::Report& Report) {
    ppViewer1->setReport(&Report);
}

void TF_Preview::Execute(bands::Report& Report) {
    AttachReport(Report);
    // Adds the maximised flag and keeps the other state bits; exec blocks until the window closes.
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
}

bool TF_Preview::IsMenuShortcut(const QKeyEvent& key) const {
    // Compares the whole key combination, key and modifiers, with each action's shortcut: Ctrl+G
    // matches Irparapgina1.
    const QKeySequence typed(key.keyCombination());
    for (const QAction* item : {Imprime1, Irparapgina1, Zoom1, Sair1}) {
        if (item->shortcut() == typed)
            return true;
    }
    return false;
}

bool TF_Preview::eventFilter(QObject* watched, QEvent* event) {
    // Events for other objects go straight to the base class.
    if (watched != NumEdit1)
        return forms::TForm::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        // Runs through ui::HandlerDispatch, as the bound handlers do.
        ui::HandlerDispatch::run(NumEdit1, [this] { NumEdit1Enter(NumEdit1); });
        break;
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        ui::HandlerDispatch::run(NumEdit1,
                                 [this, key] { NumEdit1KeyDown(NumEdit1, key->key(), key->modifiers()); });
        break;
    }
    case QEvent::ShortcutOverride:
        // The window's menu shortcuts (Ctrl+Z among them) win over the edit's own keys.
        if (IsMenuShortcut(*static_cast<QKeyEvent*>(event)))
            return true;
        break;
    default:
        break;
    }
    // FocusIn and KeyPress also continue to the base class after the handler runs, so the edit
    // still receives them.
    return forms::TForm::eventFilter(watched, event);
}

void TF_Preview::contextMenuEvent(QContextMenuEvent* event) {
    // The popup menu opens at the point where the context menu was requested.
    PopupMenu1->exec(event->globalPos());
}

void TF_Preview::FormShow(QObject* Sender) {
    // Cleared on every show, so the next focus-in on the edit regenerates the report.
    m_executed = false;
    // The viewer already starts at page width: selecting the item does not apply it.
    VeraduComboBox1->setCurrentIndex(0);
    // Focusing the edit reaches NumEdit1Enter through eventFilter, which regenerates the report
    // the first time.
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TF_Preview::NumEdit1Enter(QObject* Sender) {
    if (m_executed)
        return;
    ppViewer1->regenerate();
    m_executed = true;
}

void TF_Preview::NumEdit1Exit(QObject* Sender) {
    const QLocale locale;
    // The value is formatted with up to 15 significant digits in the default locale and read back
    // as an int, so only a whole number passes: 3 gives "3" and page 3, while 2.5 fails.
    const QString text = locale.toString(double(NumEdit1->Value()), 'g', 15);
    bool isInteger = false;
    const int page = locale.toInt(text, &isInteger);
    if (!isInteger)
        throw std::runtime_error(
            QStringLiteral("'%1' não é um valor inteiro válido").arg(text).toStdString());
    ppViewer1->gotoPage(page);
}

void TF_Preview::NumEdit1KeyDown(QObject* Sender, int Key, Qt::KeyboardModifiers Shift) {
    QScrollBar* vertical = ppViewer1->verticalScrollBar();
    QScrollBar* horizontal = ppViewer1->horizontalScrollBar();
    // Ctrl must be the only modifier, apart from the keypad flag: Ctrl+Home on the number pad
    // counts, but Ctrl+Shift+Home does not.
    const bool ctrlOnly = (Shift & ~Qt::KeypadModifier) == Qt::ControlModifier;
    switch (Key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter jumps to the typed page, just as leaving the edit does.
        NumEdit1Exit(Sender);
        break;
    case Qt::Key_Down:
        vertical->setValue(vertical->value() + vertical->singleStep());
        break;
    case Qt::Key_Up:
        vertical->setValue(vertical->value() - vertical->singleStep());
        break;
    case Qt::Key_Right:
        horizontal->setValue(horizontal->value() + horizontal->singleStep());
        break;
    case Qt::Key_Left:
        horizontal->setValue(horizontal->value() - horizontal->singleStep());
        break;
    case Qt::Key_PageDown:
        // At the bottom of a page, PageDown moves to the next page and its top. Otherwise it
        // scrolls 10 single steps, for example 200 when the single step is 20.
        if (vertical->value() == vertical->maximum()) {
            ppViewer1->nextPage();
            vertical->setValue(0);
        } else {
            vertical->setValue(vertical->value() + kPageScrollLines * vertical->singleStep());
        }
        break;
    case Qt::Key_PageUp:
        // The mirror image of PageDown: at the top of a page it moves to the previous page and its
        // bottom.
        if (vertical->value() == 0) {
            ppViewer1->priorPage();
            vertical->setValue(vertical->maximum());
        } else {
            vertical->setValue(vertical->value() - kPageScrollLines * vertical->singleStep());
        }
        break;
    case Qt::Key_Home:
        // Ctrl+Home goes to the first page; Home alone goes to the top of the current page. End
        // works the same way towards the last page and the bottom.
        if (ctrlOnly)
            ppViewer1->firstPage();
        else
            vertical->setValue(0);
        break;
    case Qt::Key_End:
        if (ctrlOnly)
            ppViewer1->lastPage();
        else
            vertical->setValue(vertical->maximum());
        break;
    default:
        break;
    }
}

void TF_Preview::ppViewer1PageChange(QObject* Sender) {
    // Runs on every page change, from the buttons, the keys or the edit itself, so the edit always
    // shows the current page.
    NumEdit1->setValue(ppViewer1->absolutePageNo());
}

void TF_Preview::ppViewer1StatusChange(QObject* Sender) {
    L_Status->setText(ppViewer1->status());
    // The stop button is shown only while the viewer is still producing pages.
    m_stopButton->setVisible(ppViewer1->isProducing());
}

void TF_Preview::B_ImprimeClick(QObject* Sender) {
    ppViewer1->print();
}

void TF_Preview::B_SairClick(QObject* Sender) {
    // Closing the window ends the exec call in Execute.
    close();
}

void TF_Preview::SpeedButton3Click(QObject* Sender) {
    ppViewer1->firstPage();
}

void TF_Preview::SpeedButton4Click(QObject* Sender) {
    ppViewer1->priorPage();
}

void TF_Preview::SpeedButton5Click(QObject* Sender) {
    ppViewer1->nextPage();
}

void TF_Preview::SpeedButton6Click(QObject* Sender) {
    ppViewer1->lastPage();
}

void TF_Preview::VeraduComboBox1Change(QObject* Sender) {
    const QString text = VeraduComboBox1->currentText();
    for (const ZoomChoice& choice : kZoomChoices) {
        // The choice is found by its text. A text that matches no entry leaves the zoom unchanged.
        if (text != QString::fromUtf8(choice.text))
            continue;
        if (choice.setting == bands::Viewer::ZoomSetting::Percentage)
            ppViewer1->setZoomPercentage(choice.percentage);
        else
            ppViewer1->setZoomSetting(choice.setting);
        break;
    }
    // Focus goes back to the edit, so the navigation keys work again.
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TF_Preview::Imprime1Click(QObject* Sender) {
    // click() runs the button's own handler, so the menu and the button print the same way.
    B_Imprime->click();
}

void TF_Preview::Irparapgina1Click(QObject* Sender) {
    // Moving focus to the edit lets the user type a page number and confirm it with Enter.
    NumEdit1->setFocus(Qt::ShortcutFocusReason);
}

void TF_Preview::Zoom1Click(QObject* Sender) {
    VeraduComboBox1->setFocus(Qt::ShortcutFocusReason);
}

void TF_Preview::Sair1Click(QObject* Sender) {
    B_Sair->click();
}

namespace forms {

void installPreviewWindow() {
    setPreviewPresenter([](QObject*, bands::Report& report) {
        // Each preview gets a window of its own.
        TF_Preview* window = ui::createModuleForm<TF_Preview>();
        F_Preview = window;
        // The guard runs on every exit, exceptions included. It clears F_Preview only when it
        // still points at this window, and deleteLater defers the deletion to the event loop.
        const auto release = qScopeGuard([window] {
            if (F_Preview == window)
                F_Preview = nullptr;
            window->deleteLater();
        });
        // Blocks until the user closes the window.
        window->Execute(report);
    });
}

} // namespace forms
