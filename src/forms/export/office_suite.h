#pragma once

#include <QString>

namespace varno {

// Opens a written spreadsheet for the user: in the office suite installed on the machine
// (LibreOffice), else with the desktop's handler for the file. False when neither could be started.
bool openInOfficeSuite(const QString& path);

} // namespace varno
