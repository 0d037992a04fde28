#pragma once

// Sub-commands of varno-host for people who handle bank slips and bank files.
// Each takes the arguments after its own name and returns the process exit code.

namespace varno::host {

int runBoletoCommand(int argc, char** argv); // varno-host boleto ...
int runCnabCommand(int argc, char** argv);   // varno-host cnab read|check FILE
int runSoapCommand(int argc, char** argv);   // varno-host soap operations|request ...
int runPixCommand(int argc, char** argv);    // varno-host pix qrcode ...

} // namespace varno::host
