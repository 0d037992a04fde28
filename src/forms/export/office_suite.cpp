/*
 * Opens a file in LibreOffice Calc under either of its program names, else with xdg-open. Each
 * program is first looked up on PATH, so one that is missing is skipped.
 */
#include "forms/export/office_suite.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace varno {

namespace {

bool startDetached(const QString& program, const QStringList& arguments) {
    const QString executable = QStandardPaths::findExecutable(program);
    // False both when the program is not found and when it fails to start.
    return !executable.isEmpty() && QProcess::startDetached(executable, arguments);
}

} // namespace

bool openInOfficeSuite(const QString& path) {
    for (const QString& suite : {QStringLiteral("libreoffice"), QStringLiteral("soffice")}) {
        if (startDetached(suite, {QStringLiteral("--calc"), path}))
            return true;
    }
    return startDetached(QStringLiteral("xdg-open"), {path});
}

} // namespace varno
