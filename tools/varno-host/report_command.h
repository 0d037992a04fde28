#pragma once

namespace varno::host {

class Arguments;

// "report": the report window and its run, driven without a display: every option stands for
// a control, the window's own checks run as leaving the fields would, and the report is
// written to a PDF file. A refused input prints the window's message and fails.
int runReportCommand(Arguments& arguments, int argc, char** argv);

} // namespace varno::host
