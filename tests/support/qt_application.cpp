/*
 * Creates one QApplication before the first test and deletes it after the last, through a
 * googletest global environment registered while the program starts.
 */
#include "qt_application.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

class HostApplication : public ::testing::Environment {
public:
    void SetUp() override {
        // The arguments are static because QApplication keeps references to argc and argv, which
        // must outlive it.
        static int argc = 1;
        static char name[] = "varno-tests";
        static char* argv[] = {name, nullptr};
        m_application = new QApplication(argc, argv);
    }
    void TearDown() override { delete m_application; }

private:
    QApplication* m_application = nullptr;
};

[[maybe_unused]] const auto* const environment = ::testing::AddGlobalTestEnvironment(new HostApplication);

} // namespace
