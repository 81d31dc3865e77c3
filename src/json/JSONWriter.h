// The JSON text writers and their building blocks: string escaping, the pretty
// layout of the standard serializer, the compact one-line layout the command line
// prints, and decoding written bytes to text.
#pragma once

#include "json/JSONOptions.h"

#include <boost/json/value.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace tonvale {

class JSONWriter {
public:
    // The text escaped as JSON string content (no surrounding quotes): quote,
    // backslash and every control character below 0x20; other bytes unchanged.
    static std::string escaped(std::string_view text);
    static void appendEscaped(std::string &out, std::string_view text);

    // Indented layout, two spaces a level, "key": value; whole doubles keep a
    // ".0" so they read back as floating point.
    static std::string pretty(const boost::json::value &tree);

    // One line of compact JSON text (no line break, no spaces). Doubles are written
    // in their shortest exact form ("2.5", "0.5625"), non-finite ones as null:
    // Boost's own serializer prints "2.5E0", valid but hard on people reading it.
    static std::string compact(const boost::json::value &tree);

    // The bytes as UTF-8 text in the given encoding, or nothing when they are
    // not valid in it.
    static std::optional<std::string> decode(std::string_view bytes, TextEncoding encoding);
    static bool isValidUtf8(std::string_view bytes);
};

} // namespace tonvale
