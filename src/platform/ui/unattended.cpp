/*
 * Keeps the unattended flag and the count of reported windows as dynamic properties of the
 * application object, so the host and the module share them without a common variable.
 */
#include "platform/ui/unattended.h"

#include <QCoreApplication>
#include <QVariant>

#include <cstdio>

namespace ui::unattended {

bool active() {
    const QCoreApplication* application = QCoreApplication::instance();
    return application && application->property(kModeProperty).toBool();
}

void report(const QString& title, const QString& text) {
    std::fprintf(stderr, "%s: %s\n", title.toUtf8().constData(), text.toUtf8().constData());
    std::fflush(stderr);
    QCoreApplication* application = QCoreApplication::instance();
    // A missing count reads as 0, so the first report stores 1. Unlike active(), this needs an
    // application object.
    application->setProperty(kShownProperty, application->property(kShownProperty).toInt() + 1);
}

} // namespace ui::unattended
