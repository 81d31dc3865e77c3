// JSON text writing helpers.
#include "json/JSONWriter.h"

#include "json/JSONNumber.h"

#include <boost/json/serialize.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace tonvale {

namespace {

// Starts a new line indented two spaces per level, so level 2 gives a line break and four spaces.
void appendIndent(std::string &out, std::size_t level)
{
    out.push_back('\n');
    out.append(2 * level, ' ');
}

void appendNumber(std::string &out, const boost::json::value &number)
{
    std::string text = JSONNumber::text(number);
    // The letters cover the point, the exponent and the 'n' of "inf" and "nan". Only whole finite
    // doubles, such as 3.0 with text "3", get ".0" appended.
    if (number.is_double() && text.find_first_of(".eEn") == std::string::npos)
        text += ".0";
    out += text;
}

// Recursion depth is the nesting depth of the tree, which the parser bounds.
void writePretty(std::string &out, const boost::json::value &node, std::size_t level)
{
    switch (node.kind()) {
    case boost::json::kind::null:
        out += "null";
        return;
    case boost::json::kind::bool_:
        out += node.get_bool() ? "true" : "false";
        return;
    case boost::json::kind::int64:
    case boost::json::kind::uint64:
    case boost::json::kind::double_:
        appendNumber(out, node);
        return;
    case boost::json::kind::string:
        out.push_back('"');
        JSONWriter::appendEscaped(out, node.get_string());
        out.push_back('"');
        return;
    case boost::json::kind::array: {
        const auto &array = node.get_array();
        // Empty containers stay on one line as [] or {}. Otherwise each element gets its own line
        // at level+1 and the closing bracket sits at the caller's level. So {"a":[1]} becomes {,
        // then "a": [ at two spaces, 1 at four, ] at two, and }.
        if (array.empty()) {
            out += "[]";
            return;
        }
        out.push_back('[');
        bool first = true;
        for (const auto &element : array) {
            // The comma is written before the line break, so it ends the previous line instead of
            // starting the next.
            if (!first)
                out.push_back(',');
            first = false;
            appendIndent(out, level + 1);
            writePretty(out, element, level + 1);
        }
        appendIndent(out, level);
        out.push_back(']');
        return;
    }
    case boost::json::kind::object: {
        const auto &object = node.get_object();
        if (object.empty()) {
            out += "{}";
            return;
        }
        out.push_back('{');
        bool first = true;
        for (const auto &entry : object) {
            if (!first)
                out.push_back(',');
            first = false;
            appendIndent(out, level + 1);
            out.push_back('"');
            JSONWriter::appendEscaped(out, entry.key());
            out += "\": ";
            writePretty(out, entry.value(), level + 1);
        }
        appendIndent(out, level);
        out.push_back('}');
        return;
    }
    }
}

// Strings, keys, integers, booleans and null as Boost writes them; doubles and the
// containers' layout our own.
void writeCompact(std::string &out, const boost::json::value &value)
{
    switch (value.kind()) {
    case boost::json::kind::double_: {
        const double number = value.get_double();
        // JSON has no infinity or NaN, so such doubles become null instead of text no parser would
        // accept.
        if (!std::isfinite(number)) {
            out += "null";
            return;
        }
        char buffer[32];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, number).ptr;
        out.append(buffer, end);
        return;
    }
    case boost::json::kind::array: {
        out += '[';
        bool first = true;
        for (const auto &element : value.get_array()) {
            if (!first)
                out += ',';
            first = false;
            writeCompact(out, element);
        }
        out += ']';
        return;
    }
    case boost::json::kind::object: {
        out += '{';
        bool first = true;
        for (const auto &entry : value.get_object()) {
            if (!first)
                out += ',';
            first = false;
            // The key is wrapped as a string view so Boost writes it as a quoted, escaped JSON
            // string.
            out += boost::json::serialize(boost::json::string_view(entry.key()));
            out += ':';
            writeCompact(out, entry.value());
        }
        out += '}';
        return;
    }
    default:
        // Null, bool, int64, uint64 and string all reach this branch and take Boost's own text.
        out += boost::json::serialize(value);
        return;
    }
}

} // namespace

void JSONWriter::appendEscaped(std::string &out, std::string_view text)
{
    static constexpr char hex[] = "0123456789abcdef";
    for (const char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                out += "\\u00";
                // c is below 0x20 here, so (c >> 4) is 0 or 1 and both indexes stay inside the
                // table.
                out.push_back(hex[(c >> 4) & 0xf]);
                out.push_back(hex[c & 0xf]);
            } else {
                out.push_back(c);
            }
        }
    }
}

std::string JSONWriter::escaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 2);
    appendEscaped(out, text);
    return out;
}

std::string JSONWriter::pretty(const boost::json::value &tree)
{
    std::string out;
    writePretty(out, tree, 0);
    return out;
}

std::string JSONWriter::compact(const boost::json::value &tree)
{
    std::string out;
    writeCompact(out, tree);
    return out;
}

bool JSONWriter::isValidUtf8(std::string_view bytes)
{
    // Walks one sequence at a time: the lead byte fixes the length and its payload bits, and each
    // continuation shifts in six more bits. For example, E2 82 AC builds 0x2, then 0x82, then
    // 0x20AC, which then passes the range checks.
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 0;
        std::uint32_t scalar = 0;
        // Leads 0xC0 and 0xC1 are left out because they can only start overlong two-byte forms.
        // Leads from 0xF5 up and stray continuation bytes 0x80..0xBF reach the rejection below.
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xc2 && lead <= 0xdf) {
            length = 2;
            scalar = lead & 0x1f;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            length = 3;
            scalar = lead & 0x0f;
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            length = 4;
            scalar = lead & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the input is invalid, and this check keeps the loop
        // below from reading past it.
        if (i + length > bytes.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xc0) != 0x80)
                return false;
            scalar = (scalar << 6) | (next & 0x3f);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if ((length == 3 && scalar < 0x800) || (length == 4 && scalar < 0x10000) || scalar > 0x10ffff
            || (scalar >= 0xd800 && scalar <= 0xdfff))
            return false;
        i += length;
    }
    return true;
}

std::optional<std::string> JSONWriter::decode(std::string_view bytes, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::utf8:
        // UTF-8 input is only validated; valid bytes come back unchanged.
        if (!isValidUtf8(bytes))
            return std::nullopt;
        return std::string(bytes);
    case TextEncoding::ascii:
        // ASCII is a subset of UTF-8, so input with every byte below 0x80 is returned as is.
        if (!std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            return std::nullopt;
        return std::string(bytes);
    case TextEncoding::latin1: {
        // Every byte is a Latin-1 character: U+0000..U+00FF.
        std::string text;
        text.reserve(bytes.size());
        for (const char c : bytes) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x80) {
                text.push_back(c);
            } else {
                // Each byte from 0x80 up becomes a two-byte UTF-8 sequence, e.g. 0xE9 becomes C3
                // A9, so Latin-1 input never fails.
                text.push_back(static_cast<char>(0xc0 | (byte >> 6)));
                text.push_back(static_cast<char>(0x80 | (byte & 0x3f)));
            }
        }
        return text;
    }
    }
    // Reached only for a TextEncoding value outside the three listed ones.
    return std::nullopt;
}

} // namespace tonvale
