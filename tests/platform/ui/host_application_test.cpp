// The module loaded into a host that already runs a QApplication: the module must use it and leave it
// running when it goes.
#include "platform/ui/module_application.h"

#include <QApplication>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

TEST(HostApplication, ModuleUsesTheHostsApplicationAndLeavesItRunning) {
    int argc = 1;
    char name[] = "varno-host";
    char* argv[] = {name, nullptr};
    QApplication host(argc, argv);

    ui::ModuleApplication& module = ui::ModuleApplication::initialize();
    EXPECT_FALSE(module.ownsQApplication());
    QPointer<QWidget> window = module.createForm<QWidget>();
    module.finalize();
    ui::ModuleApplication::destroy();

    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(QCoreApplication::instance(), &host);
}

} // namespace
