#pragma once

#include <string>

namespace db {

// The process-wide formats used to turn values into text and back: the short date format
// (the module sets "dd/mm/yyyy" at load) and the decimal separator of the workstation.
struct FormatSettings {
    std::string shortDateFormat = "dd/mm/yyyy";
    char decimalSeparator = ',';
    char thousandSeparator = '.';
};

FormatSettings& formatSettings();

// Text of a date in the short date format, followed by " hh:nn:ss" when it has a time.
std::string formatDate(double days);
// Text of a number with the decimal separator, as few digits as represent it exactly.
std::string formatNumber(double value);
// Number of a text written with the decimal separator; false when the text is not a number.
bool parseNumber(const std::string& text, double& value);
// Date of a text in the short date format, optionally followed by a time; false when not a date.
bool parseDate(const std::string& text, double& days);

} // namespace db
