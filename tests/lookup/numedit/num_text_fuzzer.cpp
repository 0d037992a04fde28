// Feeds arbitrary text to the number-text routines of TNumEdit and checks what the field relies on:
// the reduced text holds only a number's characters, reducing twice changes nothing, and the reduced
// text reads as the same number (with enough decimals kept).
#include "lookup/numedit/num_text.h"

#include <cstdlib>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QChar separator(',');
    for (int decimals : {0, 2}) {
        const QString numeric = num_text::numericText(text, decimals, separator);
        for (qsizetype i = 0; i < numeric.size(); ++i) {
            const QChar c = numeric.at(i);
            check((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == separator ||
                  (c == QLatin1Char('-') && i == 0));
        }
        check(num_text::numericText(numeric, decimals, separator) == numeric);
    }
    const QString wide = num_text::numericText(text, 10000, separator);
    check(num_text::valueOf(wide, separator) == num_text::valueOf(text, separator));
    const QString fixed = num_text::fixedText(num_text::valueOf(text, separator), 2, separator);
    check(num_text::numericText(fixed, 2, separator) == fixed);
    return 0;
}
