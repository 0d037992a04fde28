#pragma once

#include "boleto/fieldmap/de_dados_para_json.h"

namespace boleto::fieldmap {

// The five map slots of the registration service. Four are filled when the module starts; the
// last is reserved and stays empty.
enum class MapSlot { Title, Printing, Beneficiary, AgreementAccount, Reserved };

// Builds the maps; the module's start-up calls it. Calling it again rebuilds them.
void buildPlugBoletoMaps();

// Frees the maps and their items; the module's unload calls it. Safe to call more than once.
void freePlugBoletoMaps();

// The map in a slot, or nullptr outside the span between start-up and unload.
FieldMap* plugBoletoMap(MapSlot slot);

} // namespace boleto::fieldmap
