// Feeds arbitrary text to the server's number and date conversions: the input is a value and a format
// separated by the first line break. Each conversion answers or raises an ORA- error, never crashes.

#include "platform/oracle/error.h"
#include "platform/oracle/sql/oracle_formats.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace formats = oracle::sql::formats;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    const std::string_view text = input.substr(0, newline);
    const std::string_view format =
        newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);
    constexpr double kNow = 46371.5;
    for (char separator : {',', '.'}) {
        try {
            if (const auto number = formats::parseNumber(text, separator)) {
                formats::numberToText(*number, separator);
                formats::formatNumber(*number, format, separator);
                for (int decimals : {-400, -3, 0, 2, 17, 400}) {
                    formats::roundHalfAway(*number, decimals);
                    formats::truncateDecimals(*number, decimals);
                }
                formats::formatDate(*number, format);
                formats::truncateDate(*number, format);
                formats::roundDate(*number, format);
            }
        } catch (const oracle::Error&) {
        }
    }
    try {
        formats::formatDate(formats::parseDate(text, format, kNow), format);
    } catch (const oracle::Error&) {
    }
    return 0;
}
