#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace boleto {

// Money as a fixed-point number of ten-thousandths (four decimals), so that amounts, check digits and
// file records never go through floating point.
class Currency {
public:
    static constexpr std::int64_t kScale = 10000;

    constexpr Currency() = default;

    static constexpr Currency fromRaw(std::int64_t tenThousandths) { return Currency(tenThousandths); }
    static constexpr Currency fromCents(std::int64_t cents) { return Currency(cents * 100); }
    static constexpr Currency fromUnits(std::int64_t units) { return Currency(units * kScale); }

    // Reads money text by the Brazilian rule: a comma before the cents, at most two decimals, and dots only
    // between groups of three digits ("1234,56", "1.234,56", "1.234", "-12,5"). Anything else, "1.23" or
    // "12,345" among them, throws boleto::Error rather than being read one way or the other.
    static Currency parse(std::string_view text);

    constexpr std::int64_t raw() const { return m_value; }

    // The amount in whole cents, half a cent rounded away from zero.
    constexpr std::int64_t cents() const {
        return m_value >= 0 ? (m_value + 50) / 100 : -((-m_value + 50) / 100);
    }

    constexpr bool isZero() const { return m_value == 0; }

    // "#,##0.00" with the Brazilian separators: 1.234,56 and -1.234,56.
    std::string format() const;

    constexpr Currency operator+(Currency other) const { return Currency(m_value + other.m_value); }
    constexpr Currency operator-(Currency other) const { return Currency(m_value - other.m_value); }
    constexpr Currency operator-() const { return Currency(-m_value); }
    constexpr Currency& operator+=(Currency other) {
        m_value += other.m_value;
        return *this;
    }
    constexpr Currency& operator-=(Currency other) {
        m_value -= other.m_value;
        return *this;
    }
    constexpr auto operator<=>(const Currency&) const = default;

private:
    constexpr explicit Currency(std::int64_t value) : m_value(value) {}

    std::int64_t m_value = 0;
};

} // namespace boleto
