#pragma once

namespace varno::host {

class Arguments;

// The "run" command: the host's session, the module's three entry points, the unload.
int runHost(Arguments& arguments, int argc, char** argv);

} // namespace varno::host
