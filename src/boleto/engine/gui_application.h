#pragma once

// Internal to the printed slips (varno_boleto).

namespace boleto {

// Painting text needs an application object. When the caller has none (a command-line tool, a service),
// one is created for the rest of the process, on the off-screen platform when there is no display.
void ensureGuiApplication();

} // namespace boleto
