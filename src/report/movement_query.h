#pragma once

#include <string>
#include <vector>

namespace varno {

// The report's two statements, as the window's queries hold them.
const std::vector<std::string>& MovementQueryLines();   // Q_Relatorio
const std::vector<std::string>& CompanyListQueryLines(); // Q_Empresa

} // namespace varno
