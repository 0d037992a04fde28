#pragma once

namespace boleto::cnab {

// Registers the remittance and return codecs of banks 104, 341 and 653 with the engine; the module's
// start-up calls it. Calling it again replaces them with fresh registrations.
void registerCodecs();

} // namespace boleto::cnab
