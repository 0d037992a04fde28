#pragma once

namespace boleto {

// Registers the plug-in classes of the 32 banks ("TBolBanco001" ... "TBolBanco756"). Call it once at the
// module's start-up, before any title is printed or any bar code is built; calling it again is harmless.
void registerBanks();

} // namespace boleto
