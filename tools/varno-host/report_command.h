#pragma once

namespace varno::host {

class Arguments;

// "report": the report "Movimento Bancário por Conta Contábil" without a window: the options
// are its filters, the report's own checks refuse what the window would refuse (its message on
// standard error, a non-zero status), and the pages go to a PDF file, the rows to a
// spreadsheet.
int runReportCommand(Arguments& arguments, int argc, char** argv);

} // namespace varno::host
