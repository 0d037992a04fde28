/*
 * Shows the module's error window and routes each unexpected exception through Translate: an
 * online accounting error records the inconsistencies on the server, lists them and clears them,
 * while any other error is put into plain words by a server function and shown in the memo, with
 * the technical message kept for the clipboard. The constructor lays out fixed-position widgets
 * over a painted background and binds the menu, the Enter keys and the OK button to copying or
 * closing. Every display goes through the replaceable showModal, which reports instead of showing
 * when unattended mode is on.
 */
#include "forms/error/erro.h"

#include "forms/error/inconsistency_listing.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/ui/handler_dispatch.h"
#include "platform/ui/unattended.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QScreen>
#include <QToolButton>

namespace varno {

TF_Erro* F_Erro = nullptr;

namespace {

const QColor Navy(0, 0, 128);
const QColor Blue(31, 73, 160);

// The background: white, framed in blue, with a blue band at the left carrying the product mark.
QPixmap backgroundPicture(const QSize& size) {
    QPixmap picture(size);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Blue, 2));
    painter.drawRect(QRectF(1, 1, size.width() - 2, size.height() - 2));
    // The band is 110 pixels wide; the mark is centred in its upper part by trimming 30 from the
    // bottom, the subtitle in its lower part by trimming 40 from the top.
    const QRect band(0, 0, 110, size.height());
    painter.fillRect(band, Blue);
    painter.setPen(Qt::white);
    QFont mark("Arial", 20, QFont::Bold);
    painter.setFont(mark);
    painter.drawText(band.adjusted(0, 0, 0, -30), Qt::AlignCenter, QStringLiteral("VARNO"));
    painter.setFont(QFont("Arial", 8));
    painter.drawText(band.adjusted(0, 40, 0, 0), Qt::AlignCenter, QStringLiteral("Sistemas\nCorporativos"));
    return picture;
}

// A white exclamation mark on a navy disc.
QPixmap exclamationPicture() {
    QPixmap picture(53, 57);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Navy);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(1.5, 3.5, 50, 50));
    painter.setBrush(Qt::white);
    QPainterPath stroke;
    stroke.addRoundedRect(QRectF(22.5, 12, 8, 25), 4, 4);
    painter.drawPath(stroke);
    painter.drawEllipse(QRectF(22, 40, 9, 9));
    return picture;
}

// When a call of the window failed because the connection is lost, the plain text the session kept
// from its login for that loss; otherwise empty.
std::string connectionLossText(const std::exception& failure) {
    // Only db::Error carries a server code; any other exception, or no database named Data_Base in
    // the default session, gives the empty text that callers take as no lost connection.
    const auto* error = dynamic_cast<const db::Error*>(&failure);
    const db::Database* database = db::Session::defaultSession().findDatabase("Data_Base");
    return error && database ? database->connectionLossText(error->serverCode()) : std::string();
}

void runBlock(const std::vector<std::string>& lines) {
    // The block's lines are joined with nothing between them, as one statement.
    std::string text;
    for (const std::string& line : lines)
        text += line;
    db::Query query;
    query.setDatabaseName("Data_Base");
    query.addLine(text);
    query.execSQL();
}

} // namespace

TF_Erro::TF_Erro(QWidget* owner) : QDialog(owner, Qt::FramelessWindowHint | Qt::Dialog) {
    setObjectName("F_Erro");
    setWindowTitle(QStringLiteral("Mensagem"));
    setFixedSize(479, 208);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    // Created first and covering the whole window, the background label lies beneath every widget
    // created after it.
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setGeometry(0, 0, 479, 208);
    Image1->setPixmap(backgroundPicture(size()));

    Image2 = new QLabel(this);
    Image2->setObjectName("Image2");
    Image2->setGeometry(130, 14, 53, 57);
    Image2->setPixmap(exclamationPicture());

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setGeometry(130, 76, 305, 90);
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    // The memo's own context menu is replaced by PopupMenu1, opened at the click point mapped to
    // screen coordinates.
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    QPalette memoPalette = Memo1->palette();
    memoPalette.setColor(QPalette::Text, Navy);
    memoPalette.setColor(QPalette::Base, Qt::white);
    Memo1->setPalette(memoPalette);

    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName("SpeedButton1");
    SpeedButton1->setText(QStringLiteral("&OK"));
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    // Without focus the button leaves the focus in the memo, where showModal puts it.
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    SpeedButton1->setGeometry(385, 172, 75, 25);
    QFont bold = SpeedButton1->font();
    bold.setBold(true);
    SpeedButton1->setFont(bold);
    SpeedButton1->setStyleSheet(QStringLiteral("color: #000080;"));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    QAction* copy = PopupMenu1->addAction(QStringLiteral("Copiar informações técnicas"));
    copy->setObjectName("Copiarinformaestcnicas1");
    QAction* close = PopupMenu1->addAction(QStringLiteral("Fechar"));
    close->setObjectName("Fechar1");
    // Both Enter keys close the window; the menu names the first, as the keyboard of the interface
    // language does ("Enter", "Intro").
    close->setShortcuts({QKeySequence(Qt::Key_Enter), QKeySequence(Qt::Key_Return)});
    close->setShortcutContext(Qt::WindowShortcut);
    // The close action is added to the dialog as well, because a shortcut works only while its
    // action belongs to a visible widget; the window context makes Enter work anywhere in the
    // dialog.
    addAction(close);

    ui::bindHandler(copy, &QAction::triggered, this, [this] { Copiarinformaestcnicas1Click(); });
    ui::bindHandler(close, &QAction::triggered, this, [this] { accept(); });
    ui::bindHandler(SpeedButton1, &QToolButton::clicked, this, [this] { accept(); });
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->exec(Memo1->mapToGlobal(at)); });

    showModal = [](TF_Erro& window) {
        // In unattended mode the title and memo text are reported and the dialog is never
        // executed, so nobody has to press OK.
        if (ui::unattended::active()) {
            ui::unattended::report(window.windowTitle(), window.memoText());
            return;
        }
        if (const QScreen* screen = window.screen())
            window.move(screen->availableGeometry().center() - window.rect().center());
        window.Memo1->setFocus();
        window.exec();
    };
}

QString TF_Erro::memoText() const {
    return Memo1->toPlainText();
}

QString TF_Erro::technicalInformation() const {
    return QStringLiteral("****** Mensagem Exibida ******\n") + Memo1->toPlainText() +
           QStringLiteral("\n\n****** Mensagem Técnica ******\n") +
           QString::fromStdString(m_mensagemTecnica) + QStringLiteral("\n");
}

void TF_Erro::Copiarinformaestcnicas1Click() {
    QApplication::clipboard()->setText(technicalInformation());
}

void TF_Erro::Translate(QObject*, const std::exception& E) noexcept {
    // The message is copied before the try, so the fallback can still show it after the handler
    // failed.
    const std::string message = E.what();
    try {
        if (isOnlineAccountingError(E))
            RecordAndListInconsistencies();
        else
            ShowTranslated(message);
    } catch (const std::exception& failure) {
        // The handler's own server call failed: a lost connection in its plain words, any other failure
        // with the technical message; nothing escapes into the platform's exception dispatch.
        try {
            m_mensagemTecnica = message;
            const std::string lost = connectionLossText(failure);
            // With no lost-connection text the memo shows the original message, a blank line, then
            // the handler's own failure.
            Memo1->setPlainText(lost.empty() ? QString::fromStdString(message) + QStringLiteral("\n\n") +
                                                   QString::fromUtf8(failure.what())
                                             : QString::fromStdString(lost));
            showModal(*this);
        } catch (...) {
            // If even the fallback throws, the platform's plain message box shows the original
            // exception.
            ui::HandlerDispatch::showPlainMessage(E);
        }
    } catch (...) {
        ui::HandlerDispatch::showPlainMessage(E);
    }
}

bool isOnlineAccountingError(const std::exception& error) {
    // The marker may appear anywhere in the message; a plain substring test decides.
    return std::string_view(error.what()).find("CTB_ONLINE") != std::string_view::npos;
}

std::string plainErrorText(const std::string& message) {
    db::Query query;
    query.setDatabaseName("Data_Base");
    query.addLine("select varno.pkg_erro.mensagem_erro(:1) mensagem from dual");
    // The message is bound as parameter 1 rather than pasted into the statement, so quotes inside
    // it cannot break the SQL.
    query.paramByName("1").setAsString(message);
    try {
        query.open();
    } catch (const db::Error& failure) {
        // The server cannot be asked once the connection is lost: the session kept that text from login.
        std::string lost = connectionLossText(failure);
        // A database error with no kept loss text is rethrown unchanged, for Translate to handle.
        if (lost.empty())
            throw;
        return lost;
    }
    return query.fieldByName("mensagem").asString();
}

void TF_Erro::ShowTranslated(const std::string& message) {
    // The technical message is stored before the server call, so it is already set if
    // plainErrorText throws.
    m_mensagemTecnica = message;
    Memo1->setPlainText(QString::fromStdString(plainErrorText(message)));
    showModal(*this);
}

void TF_Erro::RecordAndListInconsistencies() {
    // If this recording block throws, the exception leaves at once and neither the listing nor the
    // clearing runs.
    runBlock({"BEGIN", "  VARNO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;", "END;"});
    std::exception_ptr listingFailure;
    try {
        listAccountingInconsistencies(this);
    } catch (...) {
        // Held here and rethrown after the clearing, so Translate still sees the listing's
        // failure.
        listingFailure = std::current_exception();
    }
    // The clearing runs whatever happened to the listing, so no inconsistency is left behind.
    runBlock({"BEGIN", "  VARNO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;",
              "  DELETE VARNO_FIS.INCONSISTENCIA_CONTABILIZACAO;", "END;"});
    if (listingFailure)
        std::rethrow_exception(listingFailure);
}

} // namespace varno
