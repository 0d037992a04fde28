/*
 * Builds message boxes from fixed per-language title and caption tables, indexed by language minus
 * one. messageDlg takes its title from the current language and hands off to messageBox. In
 * unattended mode messageBox reports the text instead of showing a box. Otherwise it adds the
 * buttons in the caller's order, maps each back to its MsgDlgBtn, picks the escape and default
 * buttons, runs the box modally and turns the clicked button back into a value.
 */
#include "platform/ui/message_box.h"

#include "platform/ui/language_dispatcher.h"
#include "platform/ui/unattended.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <map>

namespace ui {

namespace {

using Texts = std::array<const char*, LanguageDispatcher::kLanguageCount>;

// Example: language 2 reads index 1, while 0 or 4 read index 0, the first column.
int languageIndex(int language) {
    return LanguageDispatcher::isKnownLanguage(language) ? language - 1 : 0;
}

const Texts& titleTexts(MsgDlgType type) {
    static const std::map<MsgDlgType, Texts> titles = {
        {MsgDlgType::Warning, {"Warning", "Advertencia", "Warning"}},
        {MsgDlgType::Error, {"Error", "Error", "Error"}},
        {MsgDlgType::Information, {"Information", "Información", "Information"}},
        {MsgDlgType::Confirmation, {"Confirm", "Confirmar", "Confirm"}},
    };
    // at() throws std::out_of_range for a type missing from the map, as Custom is; msgDlgTitle
    // answers Custom before calling this.
    return titles.at(type);
}

const Texts& buttonTexts(MsgDlgBtn button) {
    static const std::map<MsgDlgBtn, Texts> captions = {
        {MsgDlgBtn::Yes, {"&Yes", "&Sí", "&Yes"}},
        {MsgDlgBtn::No, {"&No", "&No", "&No"}},
        {MsgDlgBtn::OK, {"OK", "OK", "OK"}},
        {MsgDlgBtn::Cancel, {"Cancel", "Cancelar", "Cancel"}},
        {MsgDlgBtn::Abort, {"&Abort", "&Abortar", "&Abort"}},
        {MsgDlgBtn::Retry, {"&Retry", "&Reintente", "&Retry"}},
        {MsgDlgBtn::Ignore, {"&Ignore", "&Pasar por alto", "&Ignore"}},
        {MsgDlgBtn::All, {"&All", "&Todo", "&All"}},
        {MsgDlgBtn::NoToAll, {"N&o to All", "N&o a todo", "N&o to All"}},
        {MsgDlgBtn::YesToAll, {"Yes to &All", "Sí &a todo", "Yes to &All"}},
        {MsgDlgBtn::Help, {"&Help", "&Ayudar", "&Help"}},
    };
    return captions.at(button);
}

QMessageBox::Icon iconOf(MsgDlgType type) {
    switch (type) {
    case MsgDlgType::Warning:
        return QMessageBox::Warning;
    case MsgDlgType::Error:
        return QMessageBox::Critical;
    case MsgDlgType::Information:
        return QMessageBox::Information;
    case MsgDlgType::Confirmation:
        return QMessageBox::Question;
    case MsgDlgType::Custom:
        break;
    }
    return QMessageBox::NoIcon;
}

// OK, Retry and Ignore fall through to AcceptRole.
QMessageBox::ButtonRole roleOf(MsgDlgBtn button) {
    switch (button) {
    case MsgDlgBtn::Yes:
    case MsgDlgBtn::All:
    case MsgDlgBtn::YesToAll:
        return QMessageBox::YesRole;
    case MsgDlgBtn::No:
    case MsgDlgBtn::NoToAll:
        return QMessageBox::NoRole;
    case MsgDlgBtn::Cancel:
    case MsgDlgBtn::Abort:
        return QMessageBox::RejectRole;
    case MsgDlgBtn::Help:
        return QMessageBox::HelpRole;
    case MsgDlgBtn::OK:
    case MsgDlgBtn::Retry:
    case MsgDlgBtn::Ignore:
        break;
    }
    return QMessageBox::AcceptRole;
}

} // namespace

QString msgDlgTitle(MsgDlgType type, int language) {
    if (type == MsgDlgType::Custom)
        return QGuiApplication::applicationDisplayName();
    return QString::fromUtf8(titleTexts(type)[languageIndex(language)]);
}

QString msgDlgButtonCaption(MsgDlgBtn button, int language) {
    return QString::fromUtf8(buttonTexts(button)[languageIndex(language)]);
}

std::optional<MsgDlgBtn> messageDlg(const QString& text, MsgDlgType type, const QList<MsgDlgBtn>& buttons,
                                    QWidget* parent) {
    return messageBox(text, msgDlgTitle(type, LanguageDispatcher::currentLanguage()), type, buttons, parent);
}

std::optional<MsgDlgBtn> messageBox(const QString& text, const QString& caption, MsgDlgType type,
                                    const QList<MsgDlgBtn>& buttons, QWidget* parent) {
    // Checked first so that an unattended run never reaches exec() and never waits on a modal box.
    if (unattended::active()) {
        unattended::report(caption, text);
        return std::nullopt; // as a box closed without a choice
    }
    const int language = LanguageDispatcher::currentLanguage();
    QMessageBox box(parent ? parent : QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    box.setIcon(iconOf(type));
    box.setWindowTitle(caption);
    box.setText(text);

    // Maps each added push button back to its MsgDlgBtn; a button asked for twice gets two
    // entries, and both answer the same value.
    std::map<QAbstractButton*, MsgDlgBtn> chosen;
    QPushButton* first = nullptr;
    for (MsgDlgBtn button : buttons) {
        QPushButton* added = box.addButton(msgDlgButtonCaption(button, language), roleOf(button));
        chosen[added] = button;
        if (!first)
            first = added;
    }
    // Cancel wins over No: with Yes, No and Cancel, Esc answers Cancel. The find_if cannot miss
    // because the button was just added.
    for (MsgDlgBtn escape : {MsgDlgBtn::Cancel, MsgDlgBtn::No}) {
        if (buttons.contains(escape)) {
            box.setEscapeButton(std::find_if(chosen.begin(), chosen.end(), [escape](const auto& entry) {
                                    return entry.second == escape;
                                })->first);
            break;
        }
    }
    // A box whose only button is OK also answers OK to Esc; OK listed with other buttons gets no
    // such rule.
    if (!box.escapeButton() && buttons == QList<MsgDlgBtn>{MsgDlgBtn::OK})
        box.setEscapeButton(chosen.begin()->first);
    // The first button listed becomes the default, taken by Enter; an empty list leaves
    // QMessageBox to add its own OK, which the map does not hold.
    if (first)
        box.setDefaultButton(first);

    box.exec();
    // A button outside the map, or none at all, yields nullopt.
    const auto clicked = chosen.find(box.clickedButton());
    if (clicked == chosen.end())
        return std::nullopt;
    return clicked->second;
}

} // namespace ui
