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
    ui::ModuleApplication* application = ui::ModuleApplication::Instance();
    ASSERT_NE(application, nullptr);
    EXPECT_TRUE(application->OwnsQApplication());
    EXPECT_EQ(&ui::ModuleApplication::Initialize(), application);

    std::vector<int> gone;
    application->CreateForm<TrackedWindow>(gone, 1);
    auto* freedEarly = application->CreateForm<TrackedWindow>(gone, 2);
    application->CreateForm<TrackedWindow>(gone, 3);
    delete freedEarly;
    EXPECT_EQ(application->Windows().size(), 2u);

    application->DestroyWindows();
    EXPECT_EQ(gone, (std::vector<int>{2, 3, 1}));
    EXPECT_TRUE(application->Windows().empty());
}

TEST(ModuleApplication, HiddenOwnerWindowAndFinalize) {
    ui::ModuleApplication& application = *ui::ModuleApplication::Instance();
    application.CreateHandle();
    QWidget* owner = application.OwnerWindow();
    ASSERT_NE(owner, nullptr);
    EXPECT_FALSE(owner->isVisible());
    application.CreateHandle();
    EXPECT_EQ(application.OwnerWindow(), owner);

    bool handled = false;
    application.SetExceptionHandler([&](QObject*, const std::exception&) { handled = true; });
    ui::HandlerDispatch::Run(nullptr, [] { throw std::runtime_error("erro"); });
    EXPECT_TRUE(handled);

    application.Finalize();
    EXPECT_TRUE(application.Finalized());
    EXPECT_FALSE(ui::HandlerDispatch::SetExceptionHandler({}));
}

TEST(ModuleApplication, WindowsFontsMapToLiberationSans) {
    for (const char* family : {"MS Sans Serif", "Arial"})
        EXPECT_EQ(QFontInfo(QFont(QString::fromLatin1(family))).family(), "Liberation Sans") << family;
}

} // namespace
