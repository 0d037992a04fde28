/*
 * Tests the module's application object, which the shared test environment creates once for the
 * whole program. The object creates and owns the QApplication and keeps the forms made through
 * createForm. It deletes those forms in reverse order of creation, and a form deleted earlier
 * leaves its list. It keeps one hidden owner window however often createHandle is called, and
 * passes exceptions thrown in a HandlerDispatch run to the handler set on it. After finalize, no
 * new handler is accepted. A last test checks which installed family two common Windows font names
 * resolve to.
 */
#include "platform/ui/module_application.h"

#include "widget_test_app.h"

#include <QApplication>
#include <QFontInfo>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

// Records the order in which windows go.
class TrackedWindow : public QWidget {
public:
    TrackedWindow(std::vector<int>& gone, int id) : m_gone(gone), m_id(id) {}
    ~TrackedWindow() override { m_gone.push_back(m_id); }

private:
    std::vector<int>& m_gone;
    int m_id;
};

TEST(ModuleApplication, OwnsItsWindowsAndDestroysThemNewestFirst) {
    ui::ModuleApplication* application = ui::ModuleApplication::instance();
    ASSERT_NE(application, nullptr);
    // True because the test environment initializes the object before any test runs, when no
    // QApplication exists yet.
    EXPECT_TRUE(application->ownsQApplication());
    // A second initialize returns the existing instance rather than building another.
    EXPECT_EQ(&ui::ModuleApplication::initialize(), application);

    std::vector<int> gone;
    application->createForm<TrackedWindow>(gone, 1);
    auto* freedEarly = application->createForm<TrackedWindow>(gone, 2);
    application->createForm<TrackedWindow>(gone, 3);
    // Deleting a form directly removes it from windows(), so two remain; destroyWindows then
    // deletes 3 before 1, giving {2, 3, 1} with 2 already gone.
    delete freedEarly;
    EXPECT_EQ(application->windows().size(), 2u);

    application->destroyWindows();
    EXPECT_EQ(gone, (std::vector<int>{2, 3, 1}));
    EXPECT_TRUE(application->windows().empty());
}

TEST(ModuleApplication, HiddenOwnerWindowAndFinalize) {
    ui::ModuleApplication& application = *ui::ModuleApplication::instance();
    application.createHandle();
    QWidget* owner = application.ownerWindow();
    ASSERT_NE(owner, nullptr);
    EXPECT_FALSE(owner->isVisible());
    // A second call must reuse the owner window made by the first, not replace it.
    application.createHandle();
    EXPECT_EQ(application.ownerWindow(), owner);

    bool handled = false;
    application.setExceptionHandler([&](QObject*, const std::exception&) { handled = true; });
    // The null sender and the thrown std::runtime_error reach the handler set on the application,
    // which flips handled.
    ui::HandlerDispatch::run(nullptr, [] { throw std::runtime_error("erro"); });
    EXPECT_TRUE(handled);

    application.finalize();
    EXPECT_TRUE(application.finalized());
    // Once finalized, the dispatch refuses any new handler, even an empty one, by returning false.
    EXPECT_FALSE(ui::HandlerDispatch::setExceptionHandler({}));
}

TEST(ModuleApplication, WindowsFontsMapToLiberationSans) {
    for (const char* family : {"MS Sans Serif", "Arial"})
        EXPECT_EQ(QFontInfo(QFont(QString::fromLatin1(family))).family(), "Liberation Sans") << family;
}

} // namespace
