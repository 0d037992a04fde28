/*
 * Tests messageDlg and its caption tables. The dialog title and button captions follow the active
 * language of the current dispatcher, the returned button is the one the user picked, and Escape
 * gives Cancel, or OK when OK is the only button. buttonCaptions sorts the captions so the order
 * of buttons in the box does not matter.
 */
#include "platform/ui/message_box.h"

#include "platform/ui/language_dispatcher.h"
#include "widget_test_app.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QStringList buttonCaptions(QWidget* box) {
    QStringList captions;
    // The cast assumes the modal window handed over is a QMessageBox.
    for (QAbstractButton* button : static_cast<QMessageBox*>(box)->buttons())
        captions << button->text();
    captions.sort();
    return captions;
}

TEST(MessageDlg, TitleAndButtonsFollowTheActiveLanguage) {
    ui::LanguageDispatcher dispatcher;
    ui::LanguageDispatcher::setCurrent(&dispatcher);
    dispatcher.setActiveLanguage(2);

    std::optional<ui::MsgDlgBtn> answer;
    const bool opened = widget_test::onNextModal(
        [&] {
            answer = ui::messageDlg(QStringLiteral("Confirma?"), ui::MsgDlgType::Confirmation,
                                    {ui::MsgDlgBtn::Yes, ui::MsgDlgBtn::No, ui::MsgDlgBtn::Cancel});
        },
        [](QWidget* box) {
            // In language 2 the Confirmation title is "Confirmar", it shows the Question icon, and
            // Yes becomes "&Sí".
            EXPECT_EQ(box->windowTitle(), "Confirmar");
            EXPECT_EQ(static_cast<QMessageBox*>(box)->icon(), QMessageBox::Question);
            EXPECT_EQ(buttonCaptions(box),
                      (QStringList{QString::fromUtf8("&No"), QString::fromUtf8("&Sí"), "Cancelar"}));
            for (QAbstractButton* button : static_cast<QMessageBox*>(box)->buttons()) {
                if (button->text() == "&No")
                    button->click();
            }
        });
    EXPECT_TRUE(opened);
    EXPECT_EQ(answer, ui::MsgDlgBtn::No);
}

TEST(MessageDlg, EscChoosesCancelAndAWarningHasOneOkButton) {
    // With no current dispatcher, the titles come out in English.
    ui::LanguageDispatcher::setCurrent(nullptr);
    std::optional<ui::MsgDlgBtn> answer;
    widget_test::onNextModal(
        [&] {
            answer = ui::messageDlg("x", ui::MsgDlgType::Warning, {ui::MsgDlgBtn::OK, ui::MsgDlgBtn::Cancel});
        },
        [](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); });
    EXPECT_EQ(answer, ui::MsgDlgBtn::Cancel);

    widget_test::onNextModal(
        [&] {
            answer = ui::messageDlg(QString::fromUtf8("Código inválido"), ui::MsgDlgType::Warning,
                                    {ui::MsgDlgBtn::OK});
        },
        [](QWidget* box) {
            EXPECT_EQ(box->windowTitle(), "Warning");
            EXPECT_EQ(buttonCaptions(box), QStringList{"OK"});
            EXPECT_TRUE(box->isModal());
            QTest::keyClick(box, Qt::Key_Escape);
        });
    EXPECT_EQ(answer, ui::MsgDlgBtn::OK);
}

TEST(MessageDlg, CaptionsOfEveryLanguage) {
    EXPECT_EQ(ui::msgDlgButtonCaption(ui::MsgDlgBtn::Ignore, 2), "&Pasar por alto");
    EXPECT_EQ(ui::msgDlgButtonCaption(ui::MsgDlgBtn::YesToAll, 2), QString::fromUtf8("Sí &a todo"));
    EXPECT_EQ(ui::msgDlgButtonCaption(ui::MsgDlgBtn::NoToAll, 3), "N&o to All");
    EXPECT_EQ(ui::msgDlgTitle(ui::MsgDlgType::Information, 2), QString::fromUtf8("Información"));
    // Language 0 gives the English title here.
    EXPECT_EQ(ui::msgDlgTitle(ui::MsgDlgType::Warning, 0), "Warning");
}

} // namespace
