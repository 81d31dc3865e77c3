// Number objects of the JSON layer: Boost.JSON scalars (int64, uint64,
// double, and bool for the boolean kind) with exact comparison across storage
// kinds, text forms and plain numeric conversion.
#pragma once

#include <boost/json/value.hpp>

#include <cmath>
#include <compare>
#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace tonvale {

class JSONNumber {
public:
    // Only Boolean storage is a boolean: 1 and 1.0 are not.
    static bool isBoolean(const boost::json::value &number) { return number.is_bool(); }

    // Exact ordering of the mathematical values (a bool counts as 0 or 1);
    // unordered when NaN is involved or either side is not a number.
    static std::partial_ordering compare(const boost::json::value &a, const boost::json::value &b);

    // Integers in decimal; doubles as the shortest text that reads back the
    // same, without a decimal point for whole values.
    static std::string text(const boost::json::value &number);

    // The whole text read as an optionally signed decimal number with optional
    // fraction and exponent: an int64 when it is a plain integer that fits,
    // otherwise a double; the integer 0 when the text is not such a number
    // (trailing characters included).
    static boost::json::value parseDecimal(std::string_view text);

    // Plain conversion: integers are reduced to the target width, fractions
    // cut off toward zero. Doubles beyond the 64-bit range first saturate at
    // its bounds (NaN gives 0), so the conversion is always defined.
    template <typename T>
    static T convert(const boost::json::value &number)
    {
        switch (number.kind()) {
        case boost::json::kind::int64:
            return static_cast<T>(number.get_int64());
        case boost::json::kind::uint64:
            return static_cast<T>(number.get_uint64());
        case boost::json::kind::bool_:
            return static_cast<T>(number.get_bool() ? 1 : 0);
        case boost::json::kind::double_:
            if constexpr (std::is_floating_point_v<T>)
                return static_cast<T>(number.get_double());
            else
                return integerFromDouble<T>(number.get_double());
        default:
            return T{};
        }
    }

private:
    template <typename T>
    static T integerFromDouble(double value)
    {
        constexpr double twoTo63 = 9223372036854775808.0;
        constexpr double twoTo64 = 18446744073709551616.0;
        if (std::isnan(value))
            return T{};
        const double whole = std::trunc(value);
        if constexpr (std::is_unsigned_v<T>) {
            if (whole >= twoTo64)
                return static_cast<T>(std::numeric_limits<std::uint64_t>::max());
            if (whole >= 0)
                return static_cast<T>(static_cast<std::uint64_t>(whole));
        }
        if (whole >= twoTo63)
            return static_cast<T>(std::numeric_limits<std::int64_t>::max());
        if (whole < -twoTo63)
            return static_cast<T>(std::numeric_limits<std::int64_t>::min());
        return static_cast<T>(static_cast<std::int64_t>(whole));
    }
};

} // namespace tonvale
