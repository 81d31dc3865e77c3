// Comparison, text and parsing of number objects.
#include "json/JSONNumber.h"

#include <charconv>
#include <cstdlib>
#include <system_error>

namespace tonvale {

namespace {

// 2^63 and 2^64 are exact doubles and the first values past the int64 and uint64 ranges, so
// testing against them decides whether a double's whole part can be cast without overflow.
constexpr double twoTo63 = 9223372036854775808.0;
constexpr double twoTo64 = 18446744073709551616.0;

// Orders an int64 against a double without rounding the integer to double. Out-of-range doubles
// settle it at once; otherwise the integer meets floor(b). For example, a=2 and b=2.5 give whole
// 2, a tie, and since 2 < 2.5 the result is less.
std::partial_ordering compareSigned(std::int64_t a, double b)
{
    if (std::isnan(b))
        return std::partial_ordering::unordered;
    if (b >= twoTo63)
        return std::partial_ordering::less;
    if (b < -twoTo63)
        return std::partial_ordering::greater;
    // floor(b) fits in int64 here; compare against it, then the fraction decides ties.
    const double floor = std::floor(b);
    const auto whole = static_cast<std::int64_t>(floor);
    if (a != whole)
        return a < whole ? std::partial_ordering::less : std::partial_ordering::greater;
    // With a equal to floor(b), a is below b exactly when b has a fraction, and never above it.
    return floor == b ? std::partial_ordering::equivalent : std::partial_ordering::less;
}

std::partial_ordering compareUnsigned(std::uint64_t a, double b)
{
    if (std::isnan(b))
        return std::partial_ordering::unordered;
    // Every uint64 is at least zero, so any negative double is below it; -0.0 is not negative here
    // and floors to 0.
    if (b < 0)
        return std::partial_ordering::greater;
    if (b >= twoTo64)
        return std::partial_ordering::less;
    const double floor = std::floor(b);
    const auto whole = static_cast<std::uint64_t>(floor);
    if (a != whole)
        return a < whole ? std::partial_ordering::less : std::partial_ordering::greater;
    return floor == b ? std::partial_ordering::equivalent : std::partial_ordering::less;
}

// A negative int64 is below every uint64; otherwise the cast to uint64 is exact.
std::partial_ordering compareMixed(std::int64_t a, std::uint64_t b)
{
    if (a < 0)
        return std::partial_ordering::less;
    return static_cast<std::uint64_t>(a) <=> b;
}

// Swaps less and greater for callers that compared with the arguments exchanged; equivalent and
// unordered stay as they are.
std::partial_ordering reversed(std::partial_ordering order)
{
    return 0 <=> order;
}

} // namespace

std::partial_ordering JSONNumber::compare(const boost::json::value &a, const boost::json::value &b)
{
    using boost::json::kind;
    // Booleans take part as 0 and 1 so that numeric conversions of bool agree.
    const auto normalized = [](const boost::json::value &v) -> boost::json::value {
        if (v.is_bool())
            return boost::json::value(std::int64_t(v.get_bool() ? 1 : 0));
        return v;
    };
    // Bools become int64 first, and the single recursive call sees no bool, so true against 1.0
    // becomes 1 against 1.0 and compares equivalent.
    if (a.is_bool() || b.is_bool())
        return compare(normalized(a), normalized(b));
    if (!a.is_number() || !b.is_number())
        return std::partial_ordering::unordered;

    switch (a.kind()) {
    case kind::int64:
        if (b.is_int64())
            return a.get_int64() <=> b.get_int64();
        if (b.is_uint64())
            return compareMixed(a.get_int64(), b.get_uint64());
        return compareSigned(a.get_int64(), b.get_double());
    case kind::uint64:
        if (b.is_uint64())
            return a.get_uint64() <=> b.get_uint64();
        if (b.is_int64())
            return reversed(compareMixed(b.get_int64(), a.get_uint64()));
        return compareUnsigned(a.get_uint64(), b.get_double());
    default:
        if (b.is_double())
            return a.get_double() <=> b.get_double();
        if (b.is_int64())
            return reversed(compareSigned(b.get_int64(), a.get_double()));
        return reversed(compareUnsigned(b.get_uint64(), a.get_double()));
    }
}

std::string JSONNumber::text(const boost::json::value &number)
{
    switch (number.kind()) {
    case boost::json::kind::int64:
        return std::to_string(number.get_int64());
    case boost::json::kind::uint64:
        return std::to_string(number.get_uint64());
    case boost::json::kind::bool_:
        return number.get_bool() ? "1" : "0";
    case boost::json::kind::double_: {
        char buffer[64];
        // to_chars without a format gives the shortest text that reads back exactly, e.g. "0.1"
        // for 0.1 and "3" for 3.0.
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, number.get_double());
        return std::string(buffer, result.ptr);
    }
    default:
        return {};
    }
}

boost::json::value JSONNumber::parseDecimal(std::string_view text)
{
    const boost::json::value zero(std::int64_t(0));
    std::size_t i = 0;
    const auto digitsFrom = [&](std::size_t from) {
        std::size_t end = from;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9')
            ++end;
        return end - from;
    };
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    const std::size_t numberStart = i;
    const std::size_t integerDigits = digitsFrom(i);
    i += integerDigits;
    std::size_t fractionDigits = 0;
    bool integral = true;
    if (i < text.size() && text[i] == '.') {
        integral = false;
        fractionDigits = digitsFrom(++i);
        i += fractionDigits;
    }
    // A digit is needed on one side of the point: ".5" and "5." pass this check, while "", "-" and
    // "." give zero.
    if (integerDigits + fractionDigits == 0)
        return zero;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        integral = false;
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        const std::size_t exponentDigits = digitsFrom(j);
        if (exponentDigits == 0)
            return zero;
        i = j + exponentDigits;
    }
    // Any leftover character rejects the whole text, e.g. "12px" stops at 'p' and gives zero.
    if (i != text.size())
        return zero;

    // from_chars reads no leading '+', so the sign is handled here.
    const std::string_view body = text.substr(numberStart);
    if (integral) {
        std::int64_t magnitude = 0;
        // The sign is put back as text rather than negating afterwards, so "-9223372036854775808"
        // fits int64. An integer too large for int64 fails here and is read as a double below.
        const std::string signedText = (negative ? "-" : "") + std::string(body);
        const auto result = std::from_chars(signedText.data(), signedText.data() + signedText.size(), magnitude);
        if (result.ec == std::errc() && result.ptr == signedText.data() + signedText.size())
            return boost::json::value(magnitude);
    }
    double value = 0;
    const auto result = std::from_chars(body.data(), body.data() + body.size(), value);
    // On overflow or underflow from_chars leaves value untouched, so strtod supplies the result
    // instead, e.g. infinity for "1e999".
    if (result.ec == std::errc::result_out_of_range)
        value = std::strtod(std::string(body).c_str(), nullptr);
    else if (result.ec != std::errc())
        return zero;
    // The sign is applied last, so "-1.5e3" gives -1500.0 and "-0.0" gives negative zero.
    return boost::json::value(negative ? -value : value);
}

} // namespace tonvale
