#pragma once

#include <vector>

namespace oracle::demo {

// A company logo as a 24-bit Windows bitmap: a navy badge with the company's initial drawn
// as blocks, tinted per company so that reports show which company they belong to.
std::vector<unsigned char> companyLogoBitmap(int company);

} // namespace oracle::demo
