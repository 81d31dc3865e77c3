// Fuzz target of the JSON layer: arbitrary bytes are parsed (strictly and with a lone
// scalar allowed); whatever parses is walked through every accessor, written by the
// standard serializer (compact and pretty) and by the hand-built one, and the standard
// serializer's text must parse back to an equal value that writes the same text again.
#include "FuzzCheck.h"

#include "json/JSON.h"
#include "json/JSONErrorException.h"

#include <boost/system/system_error.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using namespace tonvale;
using fuzz::require;

namespace {

// Number text beyond the double range parses as an infinity, and Boost.JSON 1.81
// reads a zero with a huge exponent ("-0e400") as not-a-number (the input
// zero-with-huge-exponent-reads-as-nan). JSON text can hold neither: the standard
// serializer refuses such a value, and only such a value; a not-a-number equals nothing.
bool holds(const boost::json::value &node, bool (*test)(double))
{
    if (node.is_double())
        return test(node.get_double());
    if (node.is_array())
        return std::any_of(node.get_array().begin(), node.get_array().end(),
                           [&](const auto &element) { return holds(element, test); });
    if (node.is_object())
        return std::any_of(node.get_object().begin(), node.get_object().end(),
                           [&](const auto &entry) { return holds(entry.value(), test); });
    return false;
}
bool holdsNonFinite(const JSON &value)
{
    return holds(value.content(), [](double d) { return !std::isfinite(d); });
}
bool holdsNaN(const JSON &value)
{
    return holds(value.content(), [](double d) { return std::isnan(d); });
}

void readEveryAccessor(const JSON &value)
{
    (void)value.string();
    (void)value.stringValue();
    (void)value.bool_();
    (void)value.boolValue();
    (void)value.number();
    (void)value.doubleValue();
    (void)value.floatValue();
    (void)value.intValue();
    (void)value.uIntValue();
    (void)value.int8Value();
    (void)value.uInt8Value();
    (void)value.int16Value();
    (void)value.uInt16Value();
    (void)value.int32Value();
    (void)value.uInt32Value();
    (void)value.url();
    (void)value.null();
}

void walk(const JSON &value)
{
    readEveryAccessor(value);
    const bool comparable = !holdsNaN(value);
    if (comparable)
        require(value == value && !(value != value) && !(value < value), "a parsed value equals itself");
    if (value.type() != Type::array && value.type() != Type::dictionary)
        return;

    std::size_t seen = 0;
    for (const auto &[key, child] : value) {
        ++seen;
        // Parsing keeps one entry per key (the last), so a key finds its own entry.
        if (!comparable)
            (void)value[key];
        else if (value.type() == Type::array)
            require(value[std::stoll(key)] == child, "an element reads back by its index");
        else
            require(value[key] == child, "an entry reads back by its key");
        walk(child);
    }
    require(seen == value.count(), "iteration visits count() entries");
    require(!value[{JSONKey(std::int64_t(value.count())), "missing"}].exists(), "a path past the end fails");
}

// Boost.JSON 1.81 does not always read decimal text as the nearest double: it can be
// a few units in the last place off, also for the shortest text it writes for a double
// (the inputs long-mantissa-reads-back-one-unit-off and
// long-integer-as-double-reads-back-two-units-off). That rounding is the parser's, not
// ours: a double may come back within a relative 1e-15, everything else exactly.
bool sameUpToParserRounding(const boost::json::value &a, const boost::json::value &b)
{
    if (a.kind() != b.kind())
        return false;
    switch (a.kind()) {
    case boost::json::kind::double_:
        return a.get_double() == b.get_double()
            || std::fabs(a.get_double() - b.get_double()) <= 1e-15 * std::fabs(a.get_double());
    case boost::json::kind::array:
        return a.get_array().size() == b.get_array().size()
            && std::equal(a.get_array().begin(), a.get_array().end(), b.get_array().begin(), sameUpToParserRounding);
    case boost::json::kind::object:
        return a.get_object().size() == b.get_object().size()
            && std::all_of(a.get_object().begin(), a.get_object().end(), [&](const auto &entry) {
                   const auto *other = b.get_object().if_contains(entry.key());
                   return other && sameUpToParserRounding(entry.value(), *other);
               });
    default:
        return a == b;
    }
}

void standardRoundTrip(const JSON &value, WritingOptions options)
{
    std::string text;
    try {
        text = value.rawBytes(options);
    } catch (const JSONErrorException &) {
        require(holdsNonFinite(value), "a parsed container of finite numbers can be written");
        return;
    }
    JSON again;
    try {
        again = JSON::parseData(text);
    } catch (const boost::system::system_error &) {
        require(false, "written text parses again");
    }
    if (again == value) {
        require(again.rawBytes(options) == text, "writing is stable across a round trip");
        return;
    }
    require(sameUpToParserRounding(again.content(), value.content()), "written text parses to an equal value");
}

void roundTrip(const JSON &value)
{
    if (value.type() == Type::array || value.type() == Type::dictionary) {
        standardRoundTrip(value, WritingOptions::none);
        standardRoundTrip(value, WritingOptions::prettyPrinted);
    }
    (void)value.description();
    (void)value.rawText(TextEncoding::ascii, WritingOptions::none);
    (void)value.rawTextWithOptions({{writingOptionsKeys::castNilToNSNull, true},
                                    {writingOptionsKeys::maxObjextDepth, std::int64_t(JSON::maxParseDepth + 2)}});
    try {
        JSON merged = value.merged(value);
        (void)merged.count();
    } catch (const JSONErrorException &) {
        require(false, "a value merges with itself");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    for (const ReadingOptions options : {ReadingOptions::none, ReadingOptions::allowScalarTopLevel}) {
        JSON value;
        try {
            value = JSON::parseData(bytes, options);
        } catch (const boost::system::system_error &) {
            continue;
        }
        walk(value);
        roundTrip(value);
    }
    (void)JSON::parseText(bytes);
    return 0;
}
