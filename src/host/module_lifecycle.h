#pragma once

#include "platform/db/database.h"

namespace varno {

// The life of the module inside the host, in the order the host must follow:
// load, DBSync once, the report as often as asked, LibExit, unload.

// Load: initialises the window toolkit for library use, creates the shared objects
// (F_PesquisaGlobal, F_PesquisaGlobal2, F_PesquisaGlobal5, F_PesquisaGlobal5Report, F_Erro,
// DataModule_Library) and sets the short date format. No database access.
void moduleLoad();

// DBSync: the hidden owner window, the error window as the exception handler, the host's
// session adopted with its parameters and language.
void moduleDBSync(db::Handle handle);

// Ex_F_RResumoEmpenhoBancario: a new report window, shown modally after the clock check
// (and freed afterwards) or shown without a modal loop (and kept until unload).
void moduleShowReport(bool modal);

// LibExit: frees the shared objects but F_PesquisaGlobal5Report, then finalises the toolkit.
void moduleLibExit();

// Unload: the application object goes, with F_PesquisaGlobal5Report and any open window.
void moduleUnload();

// The clock check: the server's and the workstation's date-times (in days) differ by no more
// than three hours.
bool clocksAgree(double server, double local);

// The workstation's local date-time, in days since 1899-12-30.
double localDateTime();

} // namespace varno
