#pragma once

// Paints a slip on an A4 page in the FEBRABAN model: the optional delivery receipt and registration form,
// the payer's receipt, the cut line and the bank's part (ficha de compensação) with the bar code.

#include "boleto/engine/slip_data.h"

class QPainter;

namespace boleto {

// Paints one slip on the painter's current page; the page is taken to be A4 portrait at the device's
// resolution.
void paintSlip(QPainter& painter, const SlipData& dados);

} // namespace boleto
