#pragma once

#include <QDialog>

#include <exception>
#include <functional>
#include <string>

class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolButton;

namespace varno {

// The module's handler of unexpected errors. Errors of the server's online accounting
// ("CTB_ONLINE") open the inconsistency report; any other error is shown in plain language,
// as the server's error-text function words it, with the technical message kept for copying.
class TF_Erro : public QDialog {
    Q_OBJECT

public:
    explicit TF_Erro(QWidget* owner = nullptr);

    // The application-wide exception handler. Never lets an exception escape.
    void Translate(QObject* Sender, const std::exception& E) noexcept;

    // The technical message of the last error shown.
    const std::string& sMensagemTecnica() const { return m_mensagemTecnica; }
    QString memoText() const;
    // The text "Copiar informações técnicas" puts on the clipboard.
    QString technicalInformation() const;

    // Shows the window modally; tests replace it to read the window without a person.
    std::function<void(TF_Erro&)> showModal;

private:
    void ShowTranslated(const std::string& message);
    void RecordAndListInconsistencies();
    void Copiarinformaestcnicas1Click();

    std::string m_mensagemTecnica;
    QLabel* Image1;
    QLabel* Image2;
    QPlainTextEdit* Memo1;
    QToolButton* SpeedButton1;
    QMenu* PopupMenu1;
};

extern TF_Erro* F_Erro;

// The server's online accounting refused a statement: the user has documents it cannot post.
bool isOnlineAccountingError(const std::exception& error);

// The server's plain-language text for an error message (varno.pkg_erro.mensagem_erro); once the
// connection is lost, the text of that loss the session kept from its login.
std::string plainErrorText(const std::string& message);

} // namespace varno
