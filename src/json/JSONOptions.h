// Kinds of a JSON value and the option types of its reading and writing.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <variant>

namespace tonvale {

// The kind of a JSON value; the raw values are fixed.
enum class Type : int { number = 0, string = 1, bool_ = 2, array = 3, dictionary = 4, null = 5, unknown = 6 };

// The kind with this raw value, or nothing outside 0..6.
constexpr std::optional<Type> typeFromRawValue(int rawValue)
{
    if (rawValue < 0 || rawValue > 6)
        return std::nullopt;
    return static_cast<Type>(rawValue);
}

// Bit set for parsing. Empty means strict JSON with an object or array on top,
// which is what the program always uses.
enum class ReadingOptions : unsigned {
    none = 0,
    // Also accept a lone string, number, boolean or null as the whole text.
    allowScalarTopLevel = 4,
};

// Bit set for the standard serializer; only pretty printing has a meaning.
enum class WritingOptions : unsigned {
    none = 0,
    prettyPrinted = 1,
};

constexpr bool hasOption(ReadingOptions set, ReadingOptions bit)
{
    return (static_cast<unsigned>(set) & static_cast<unsigned>(bit)) != 0;
}
constexpr bool hasOption(WritingOptions set, WritingOptions bit)
{
    return (static_cast<unsigned>(set) & static_cast<unsigned>(bit)) != 0;
}

// Encodings the standard serializer's bytes can be turned into text with.
enum class TextEncoding { utf8, ascii, latin1 };

// Keys of the options map of rawTextWithOptions, in their fixed order
// ("maxObjextDepth" is spelled so on purpose: callers know it by that name).
enum class writingOptionsKeys : int { jsonSerialization = 0, castNilToNSNull = 1, maxObjextDepth = 2, encoding = 3 };

// A value under one of those keys. A key whose value has another type than
// the one the key expects counts as absent.
using WritingOptionValue = std::variant<WritingOptions, bool, std::int64_t, TextEncoding>;
using WritingOptionsMap = std::map<writingOptionsKeys, WritingOptionValue>;

} // namespace tonvale
