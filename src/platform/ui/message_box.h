#pragma once

#include <QList>
#include <QString>

#include <optional>

class QWidget;

namespace ui {

enum class MsgDlgType { Warning, Error, Information, Confirmation, Custom };

enum class MsgDlgBtn { Yes, No, OK, Cancel, Abort, Retry, Ignore, All, NoToAll, YesToAll, Help };

// Shows a modal message box with the icon of `type` and the buttons asked for, in the order given.
// Its title and button captions follow the active language (languages 1 to 3; see LanguageDispatcher).
// Returns the button the user chose; none when the box was closed without one. Esc chooses Cancel,
// else No, else a lone OK. `parent` defaults to the active window.
std::optional<MsgDlgBtn> messageDlg(const QString& text, MsgDlgType type, const QList<MsgDlgBtn>& buttons,
                                    QWidget* parent = nullptr);

// The same box under a title of the caller's own, as the application's message box shows it.
std::optional<MsgDlgBtn> messageBox(const QString& text, const QString& caption, MsgDlgType type,
                                    const QList<MsgDlgBtn>& buttons, QWidget* parent = nullptr);

// The texts of the message boxes in `language` (values outside 1 to 3 read as 1).
QString msgDlgTitle(MsgDlgType type, int language);
QString msgDlgButtonCaption(MsgDlgBtn button, int language);

} // namespace ui
