#pragma once

#include <string>
#include <vector>

namespace varno {

// The report's two statements, as the window's queries hold them.
const std::vector<std::string>& MovementQueryLines();    // Q_Relatorio
const std::vector<std::string>& CompanyListQueryLines(); // Q_Empresa
const std::vector<std::string>& CostObjectQueryLines();  // Q_ObjetoCusto: one active cost object

// A statement's lines as one text, a line break between lines.
std::string StatementText(const std::vector<std::string>& lines);

} // namespace varno
