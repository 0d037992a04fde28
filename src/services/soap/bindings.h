#pragma once

// Registers every SOAP binding the module carries (types and port types), in the order of the units.
// The module calls it at load, before any call; calling it again does nothing.

namespace varno::services {

void registerBindings();

} // namespace varno::services
