#pragma once

#include "platform/bands/report.h"

namespace varno {

// The two layouts of the bank movement report, with every band and element at its place:
// ppReport2 (A4 portrait: financial group, accounting account and cost object levels) and
// ppRelQuebraCContabil (A4 landscape: financial group and cost object levels, the accounting
// account printed on each movement line). Handlers are the window's; see its before-print steps.
void buildPortraitLayout(bands::Report& ppReport2);
void buildLandscapeLayout(bands::Report& ppRelQuebraCContabil);

} // namespace varno
