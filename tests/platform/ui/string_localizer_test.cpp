/*
 * Writes a translation file into a temporary folder under the name the localizer expects, loads it
 * with useTranslationFile, and checks that its captions replace the QLineEdit context-menu texts
 * and the built-in texts looked up by key. While the localizer is inactive, or when no file
 * exists, the English defaults show. A missing key falls back to the default passed with it. A
 * file in single-byte Windows encoding is decoded to the expected accented texts.
 */
#include "platform/ui/string_localizer.h"

#include "widget_test_app.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

class StringLocalizerTest : public ::testing::Test {
protected:
    QString Write(const QByteArray& content) {
        // Each test gets its own QTemporaryDir, so the fixed file name never carries over between
        // tests.
        const QString path = folder.filePath(QString::fromLatin1(ui::StringLocalizer::kTranslationFileName));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    static QStringList MenuTexts(QLineEdit& edit) {
        std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        QStringList texts;
        for (const QAction* action : menu->actions()) {
            if (!action->isSeparator())
                texts << action->text().section(QLatin1Char('\t'), 0, 0);
        }
        return texts;
    }

    QTemporaryDir folder;
};

TEST_F(StringLocalizerTest, SecondLanguageOfTheFileCaptionsTheEditMenu) {
    // English comes first and Portuguese (Brazil) second. The menu must show the second section's
    // captions, and GridSortDescending, absent from it, must keep its default.
    const QString path = Write("; built-in captions\n"
                               "[English]\nEditCopy=&Copy\n\n"
                               "[Portuguese (Brazil)]\n"
                               "EditUndo=&Desfazer\nEditRedo=&Refazer\nEditCut=Recor&tar\nEditCopy=&Copiar\n"
                               "EditPaste=C&olar\nEditDelete=E&xcluir\nEditSelectAll=Selecionar &tudo\n"
                               "GridSortAscending=Classificar em ordem crescente\n");
    ui::StringLocalizer cxLocalizer;
    ASSERT_TRUE(cxLocalizer.useTranslationFile(path));
    EXPECT_TRUE(cxLocalizer.active());
    EXPECT_EQ(cxLocalizer.languages(), (QStringList{"English", "Portuguese (Brazil)"}));

    QLineEdit edit;
    EXPECT_EQ(MenuTexts(edit), (QStringList{"&Desfazer", "&Refazer", "Recor&tar", "&Copiar", "C&olar",
                                            "E&xcluir", "Selecionar &tudo"}));
    EXPECT_EQ(ui::StringLocalizer::builtInText("GridSortAscending", "Sort Ascending"),
              "Classificar em ordem crescente");
    EXPECT_EQ(ui::StringLocalizer::builtInText("GridSortDescending", "Sort Descending"), "Sort Descending");

    // Deactivating affects menus created afterwards and builtInText, which both go back to the
    // defaults.
    cxLocalizer.setActive(false);
    EXPECT_EQ(MenuTexts(edit).first(), "&Undo");
    EXPECT_EQ(ui::StringLocalizer::builtInText("GridSortAscending", "Sort Ascending"), "Sort Ascending");
}

TEST_F(StringLocalizerTest, MissingFileIsNotAnError) {
    ui::StringLocalizer cxLocalizer;
    // The folder is empty, so this path does not exist. The call returns false, and the localizer
    // stays inactive without any failure being raised.
    EXPECT_FALSE(cxLocalizer.useTranslationFile(folder.filePath("traducaodevexpress.ini")));
    EXPECT_FALSE(cxLocalizer.active());
    QLineEdit edit;
    EXPECT_EQ(MenuTexts(edit).first(), "&Undo");
}

TEST_F(StringLocalizerTest, FilesSavedInWindowsEncodingAreRead) {
    // The section name and the value are written in single-byte Windows encoding; the expectations
    // below are the same texts in UTF-8.
    const QString path = Write("[English]\n[Portugu\xEAs]\nEditPaste=Colar aqui \xE0 direita\n");
    ui::StringLocalizer cxLocalizer;
    ASSERT_TRUE(cxLocalizer.useTranslationFile(path));
    EXPECT_EQ(cxLocalizer.languages().last(), QString::fromUtf8("Português"));
    EXPECT_EQ(cxLocalizer.text("EditPaste"), QString::fromUtf8("Colar aqui à direita"));
}

} // namespace
