#pragma once

#include <string>
#include <vector>

namespace varno {

// The report's two statements, as the window's queries hold them.
const std::vector<std::string>& movementQueryLines();    // Q_Relatorio
const std::vector<std::string>& companyListQueryLines(); // Q_Empresa
const std::vector<std::string>& costObjectQueryLines();  // Q_ObjetoCusto: one active cost object

// A statement's lines as one text, a line break between lines.
std::string statementText(const std::vector<std::string>& lines);

} // namespace varno
