// The dynamic JSON value through which every probe report is read: kinds,
// construction, lenient reading by key/index/path, writing back, comparison,
// serialization and merging.
//
// Storage: a value holds a shared pointer to an immutable Boost.JSON node.
// Reading a member or element gives a value whose pointer aliases the same
// tree, so copying and reading never copy nodes; a mutation copies the node it
// changes only while someone else still shares it.
#pragma once

#include "json/JSONError.h"
#include "json/JSONKey.h"
#include "json/JSONNumber.h"
#include "json/JSONOptions.h"

#include <boost/json/value.hpp>
#include <boost/json/value_from.hpp>
#include <boost/json/value_to.hpp>

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace tonvale {

class JSON {
public:
    // A byte buffer handed to fromObject: parsed, not taken as text.
    using Bytes = std::span<const std::byte>;
    // Objects that fit no kind (handed to fromObject they give `unknown`).
    struct Unsupported {};

    // Parsers nest no deeper than this. Probe reports nest four levels; the
    // bound keeps every recursive walk over a parsed tree (Boost's own copy
    // and destruction, our pretty printer, merge, the hand-built serializer)
    // to a few hundred frames, safe even on a small worker-thread stack.
    static constexpr std::size_t maxParseDepth = 512;

    // A fresh value: kind null, no error.
    JSON();
    // Literals.
    JSON(const char *text);
    JSON(std::string_view text);
    JSON(std::string text);
    JSON(bool value);
    JSON(double value);
    JSON(float value) : JSON(static_cast<double>(value)) {}
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    JSON(T value) : JSON(integerNode(value)) {}
    // An absent value is null.
    JSON(std::nullopt_t);
    JSON(std::nullptr_t);
    // A dynamic object, classified.
    JSON(const boost::json::value &object);
    JSON(boost::json::value &&object);

    // List literals, named rather than brace constructors so that JSON{other}
    // stays a copy and a pair of values never turns into a one-entry dictionary.
    static JSON arrayLiteral(std::initializer_list<JSON> elements);
    // Folded in order; a later pair with a used key replaces the earlier value.
    static JSON dictionaryLiteral(std::initializer_list<std::pair<std::string, JSON>> entries);

    // --- Construction --------------------------------------------------------

    // Parses bytes as JSON text. Throws boost::system::system_error (the
    // parser's own error) on invalid text, invalid UTF-8, nesting beyond
    // maxParseDepth or, with empty options, a top level that is not an object
    // or array.
    static JSON parseData(std::string_view bytes, ReadingOptions options = ReadingOptions::none);
    static JSON parseData(Bytes bytes, ReadingOptions options = ReadingOptions::none);
    // Like a byte buffer through fromObject: text that does not parse gives a
    // plain null value with no error.
    static JSON parseText(std::string_view text);

    static JSON fromObject(const boost::json::value &object) { return JSON(object); }
    static JSON fromObject(boost::json::value &&object) { return JSON(std::move(object)); }
    // Another value: its content (same kind and content, never its error).
    static JSON fromObject(const JSON &other);
    static JSON fromObject(const std::vector<JSON> &elements);
    static JSON fromObject(const std::map<std::string, JSON> &entries);
    static JSON fromObject(const std::vector<std::pair<std::string, JSON>> &entries);
    // Parsed as parseData with empty options; a failure gives null, no error.
    static JSON fromObject(Bytes bytes);
    static JSON fromObject(std::string_view text) { return JSON(text); }
    static JSON fromObject(const char *text) { return JSON(text); }
    static JSON fromObject(const std::string &text) { return JSON(std::string_view(text)); }
    static JSON fromObject(bool value) { return JSON(value); }
    static JSON fromObject(double value) { return JSON(value); }
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    static JSON fromObject(T value) { return JSON(value); }
    static JSON fromObject(std::nullopt_t) { return JSON(); }
    static JSON fromObject(Unsupported);
    // A dictionary whose keys are not strings fits no kind.
    template <typename K, typename V>
        requires(!std::convertible_to<K, std::string_view>)
    static JSON fromObject(const std::map<K, V> &) { return fromObject(Unsupported{}); }

    // A value made from the null marker.
    static JSON nullValue() { return JSON(); }
    // Nothing when the object classifies as unknown; otherwise fromObject.
    template <typename T>
    static std::optional<JSON> fromRawValue(T &&object)
    {
        JSON value = fromObject(std::forward<T>(object));
        if (value.type() == Type::unknown)
            return std::nullopt;
        return value;
    }

    // --- Kind, content, error ------------------------------------------------

    Type type() const { return type_; }
    const std::optional<JSONError> &error() const { return error_; }
    // True when the value carries no error.
    bool exists() const { return !error_.has_value(); }

    // The content as a dynamic object (the null marker for null and unknown).
    const boost::json::value &content() const { return *node_; }
    const boost::json::value &rawValue() const { return *node_; }
    // Reclassifies the value and clears its error; every setter ends here.
    void setContent(const boost::json::value &object);
    void setContent(boost::json::value &&object);
    void setContent(const JSON &object);

    // --- Subscripts (reading never fails; failures are carried in error()) ---

    JSON operator[](std::int64_t index) const;
    // Any integer is an index (a literal 0 would otherwise also fit const char *).
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, std::int64_t>)
    JSON operator[](T index) const { return (*this)[static_cast<std::int64_t>(index)]; }
    JSON operator[](std::string_view key) const;
    JSON operator[](const char *key) const { return (*this)[std::string_view(key)]; }
    JSON operator[](const std::string &key) const { return (*this)[std::string_view(key)]; }
    JSON operator[](const JSONKey &step) const;
    JSON operator[](std::initializer_list<JSONKey> path) const;
    JSON operator[](std::span<const JSONKey> path) const;
    JSON operator[](const std::vector<JSONKey> &path) const { return (*this)[std::span<const JSONKey>(path)]; }

    // Subscript assignment by path (one step is a path of one element).
    // Nothing happens when it does not apply; no intermediate container is
    // created; a value carrying an error stores its content (the null marker).
    void set(std::span<const JSONKey> path, const JSON &value);
    void set(std::initializer_list<JSONKey> path, const JSON &value);
    void set(const std::vector<JSONKey> &path, const JSON &value) { set(std::span<const JSONKey>(path), value); }
    void set(const JSONKey &step, const JSON &value) { set(std::span<const JSONKey>(&step, 1), value); }

    // --- Collection view: (key text, value) pairs ----------------------------

    class Index {
    public:
        enum class Case { array, dictionary, null };

        static Index null() { return Index(); }
        static Index array(std::int64_t position) { return Index(position); }
        static Index dictionary(const boost::json::key_value_pair *position) { return Index(position); }

        Case kind() const { return static_cast<Case>(position_.index()); }
        // Equal when both are array with the same integer, both dictionary at
        // the same place, or both null.
        friend bool operator==(const Index &a, const Index &b) { return a.position_ == b.position_; }
        // Ordered only within the array or the dictionary case.
        friend bool operator<(const Index &a, const Index &b);

    private:
        friend class JSON;
        Index() = default;
        explicit Index(std::int64_t position) : position_(position) {}
        explicit Index(const boost::json::key_value_pair *position) : position_(position) {}
        std::variant<std::int64_t, const boost::json::key_value_pair *, std::monostate> position_{std::monostate{}};
    };

    Index startIndex() const;
    Index endIndex() const;
    Index index(Index after) const;
    // (decimal text of i, element i), (key, value), or ("", null) at a null index.
    std::pair<std::string, JSON> operator[](const Index &position) const;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::pair<std::string, JSON>;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = value_type;

        const_iterator() = default;
        value_type operator*() const { return (*owner_)[position_]; }
        const_iterator &operator++()
        {
            position_ = owner_->index(position_);
            return *this;
        }
        const_iterator operator++(int)
        {
            auto before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const const_iterator &a, const const_iterator &b) { return a.position_ == b.position_; }

    private:
        friend class JSON;
        const_iterator(const JSON *owner, Index position) : owner_(owner), position_(position) {}
        const JSON *owner_ = nullptr;
        Index position_;
    };

    const_iterator begin() const { return const_iterator(this, startIndex()); }
    const_iterator end() const { return const_iterator(this, endIndex()); }

    // Elements of an array, entries of a dictionary, 0 for every other kind.
    std::size_t count() const;
    bool isEmpty() const { return count() == 0; }

    // --- Typed accessors: optional (nothing unless the kind fits) and lenient -

    std::optional<std::string> string() const;
    std::string stringValue() const;
    std::optional<bool> bool_() const;
    bool boolValue() const;
    // Number objects are Boost.JSON scalars: int64, uint64, double (a bool
    // only where the kind is bool).
    std::optional<boost::json::value> number() const;
    boost::json::value numberValue() const;

    std::optional<double> double_() const { return numeric<double>(); }
    double doubleValue() const { return lenient<double>(); }
    std::optional<float> float_() const { return numeric<float>(); }
    float floatValue() const { return lenient<float>(); }
    std::optional<std::int64_t> int_() const { return numeric<std::int64_t>(); }
    std::int64_t intValue() const { return lenient<std::int64_t>(); }
    std::optional<std::uint64_t> uInt() const { return numeric<std::uint64_t>(); }
    std::uint64_t uIntValue() const { return lenient<std::uint64_t>(); }
    std::optional<std::int8_t> int8() const { return numeric<std::int8_t>(); }
    std::int8_t int8Value() const { return lenient<std::int8_t>(); }
    std::optional<std::uint8_t> uInt8() const { return numeric<std::uint8_t>(); }
    std::uint8_t uInt8Value() const { return lenient<std::uint8_t>(); }
    std::optional<std::int16_t> int16() const { return numeric<std::int16_t>(); }
    std::int16_t int16Value() const { return lenient<std::int16_t>(); }
    std::optional<std::uint16_t> uInt16() const { return numeric<std::uint16_t>(); }
    std::uint16_t uInt16Value() const { return lenient<std::uint16_t>(); }
    std::optional<std::int32_t> int32() const { return numeric<std::int32_t>(); }
    std::int32_t int32Value() const { return lenient<std::int32_t>(); }
    std::optional<std::uint32_t> uInt32() const { return numeric<std::uint32_t>(); }
    std::uint32_t uInt32Value() const { return lenient<std::uint32_t>(); }
    std::optional<std::int64_t> int64() const { return numeric<std::int64_t>(); }
    std::int64_t int64Value() const { return lenient<std::int64_t>(); }
    std::optional<std::uint64_t> uInt64() const { return numeric<std::uint64_t>(); }
    std::uint64_t uInt64Value() const { return lenient<std::uint64_t>(); }

    std::optional<std::vector<JSON>> array() const;
    std::vector<JSON> arrayValue() const;
    // The raw storage itself, or nullptr (nothing) for another kind; valid
    // while this value lives and is not changed.
    const boost::json::array *arrayObject() const;
    std::optional<std::map<std::string, JSON>> dictionary() const;
    std::map<std::string, JSON> dictionaryValue() const;
    const boost::json::object *dictionaryObject() const;
    // The null marker for kind null; nothing otherwise (unknown included).
    std::optional<std::nullptr_t> null() const;
    // URL text for a string: kept as is when it already holds a percent
    // escape, otherwise percent-encoded for a URL query; nothing when it is
    // not a usable URL.
    std::optional<std::string> url() const;

    // --- Assignment forms: each replaces the content (nothing gives null) -----

    void setString(std::optional<std::string> value);
    void setStringValue(std::string value) { setString(std::move(value)); }
    void setBool_(std::optional<bool> value);
    void setBoolValue(bool value) { setBool_(value); }
    void setNumber(std::optional<boost::json::value> value);
    void setNumberValue(boost::json::value value) { setNumber(std::move(value)); }
    void setDouble_(std::optional<double> value) { setNumeric(value); }
    void setDoubleValue(double value) { setNumeric(std::optional<double>(value)); }
    void setFloat_(std::optional<float> value) { setNumeric(value); }
    void setFloatValue(float value) { setNumeric(std::optional<float>(value)); }
    void setInt_(std::optional<std::int64_t> value) { setNumeric(value); }
    void setIntValue(std::int64_t value) { setNumeric(std::optional<std::int64_t>(value)); }
    void setUInt(std::optional<std::uint64_t> value) { setNumeric(value); }
    void setUIntValue(std::uint64_t value) { setNumeric(std::optional<std::uint64_t>(value)); }
    void setInt8(std::optional<std::int8_t> value) { setNumeric(value); }
    void setInt8Value(std::int8_t value) { setNumeric(std::optional<std::int8_t>(value)); }
    void setUInt8(std::optional<std::uint8_t> value) { setNumeric(value); }
    void setUInt8Value(std::uint8_t value) { setNumeric(std::optional<std::uint8_t>(value)); }
    void setInt16(std::optional<std::int16_t> value) { setNumeric(value); }
    void setInt16Value(std::int16_t value) { setNumeric(std::optional<std::int16_t>(value)); }
    void setUInt16(std::optional<std::uint16_t> value) { setNumeric(value); }
    void setUInt16Value(std::uint16_t value) { setNumeric(std::optional<std::uint16_t>(value)); }
    void setInt32(std::optional<std::int32_t> value) { setNumeric(value); }
    void setInt32Value(std::int32_t value) { setNumeric(std::optional<std::int32_t>(value)); }
    void setUInt32(std::optional<std::uint32_t> value) { setNumeric(value); }
    void setUInt32Value(std::uint32_t value) { setNumeric(std::optional<std::uint32_t>(value)); }
    void setInt64(std::optional<std::int64_t> value) { setNumeric(value); }
    void setInt64Value(std::int64_t value) { setNumeric(std::optional<std::int64_t>(value)); }
    void setUInt64(std::optional<std::uint64_t> value) { setNumeric(value); }
    void setUInt64Value(std::uint64_t value) { setNumeric(std::optional<std::uint64_t>(value)); }
    void setArrayObject(std::optional<boost::json::array> value);
    void setDictionaryObject(std::optional<boost::json::object> value);
    // Whatever is assigned, the value becomes null.
    void setNull() { setContent(boost::json::value()); }
    // The URL's absolute text (as url() gives it) becomes a string value.
    void setUrl(std::optional<std::string> value);

    // --- Serialization -------------------------------------------------------

    // Content written by the standard serializer. Throws JSONErrorException
    // (invalidJSON) unless the content is an array or dictionary whose leaves
    // are strings, finite numbers, booleans and nulls.
    std::string rawBytes(WritingOptions options = WritingOptions::none) const;
    // serializeTree with only jsonSerialization set and a budget of 10.
    std::optional<std::string> rawText(TextEncoding encoding = TextEncoding::utf8,
                                       WritingOptions options = WritingOptions::prettyPrinted) const;
    std::optional<std::string> rawTextWithOptions(const WritingOptionsMap &options) const;
    // Text of the value or nothing; throws JSONErrorException(invalidJSON)
    // only when depth < 1.
    std::optional<std::string> serializeTree(TextEncoding encoding, const WritingOptionsMap &options,
                                             std::int64_t depth) const;
    // Pretty text, or "unknown" when there is none; never fails.
    std::string description() const;
    std::string debugDescription() const { return description(); }

    // --- Merging -------------------------------------------------------------

    // Throws JSONErrorException(wrongType) and changes nothing when the
    // top-level kinds differ.
    void merge(const JSON &other);
    JSON merged(const JSON &other) const;

    // --- Comparison (different kinds, or unknown on either side: all false) --

    friend bool operator==(const JSON &a, const JSON &b);
    friend bool operator!=(const JSON &a, const JSON &b) { return !(a == b); }
    friend bool operator<(const JSON &a, const JSON &b);
    friend bool operator<=(const JSON &a, const JSON &b);
    friend bool operator>=(const JSON &a, const JSON &b);
    friend bool operator>(const JSON &a, const JSON &b);

    // --- Number objects ------------------------------------------------------

    // Only a Boolean-stored number is a boolean: 1 and 1.0 are not.
    static bool isBoolean(const boost::json::value &number);
    // Numeric comparison across int64, uint64 and double storage.
    static bool numbersEqual(const boost::json::value &a, const boost::json::value &b);
    static bool numberLess(const boost::json::value &a, const boost::json::value &b);

    // The kind a dynamic object classifies as.
    static Type classify(const boost::json::value &object);

private:
    using Node = std::shared_ptr<const boost::json::value>;

    explicit JSON(Node node);
    static JSON failure(JSONError error);
    JSON withType(Type type) &&;
    template <std::integral T>
    static boost::json::value integerNode(T value)
    {
        if constexpr (std::is_signed_v<T>)
            return boost::json::value(static_cast<std::int64_t>(value));
        else
            return boost::json::value(static_cast<std::uint64_t>(value));
    }

    // A value for a node inside this value's tree, sharing its ownership.
    JSON child(const boost::json::value &node) const { return JSON(Node(node_, &node)); }
    // The node, copied first when anyone else may see it.
    boost::json::value &mutableContent();

    template <typename T>
    std::optional<T> numeric() const
    {
        if (type_ == Type::number || type_ == Type::bool_)
            return JSONNumber::convert<T>(*node_);
        return std::nullopt;
    }
    template <typename T>
    T lenient() const
    {
        if (type_ == Type::number || type_ == Type::bool_)
            return JSONNumber::convert<T>(*node_);
        return JSONNumber::convert<T>(numberValue());
    }
    template <typename T>
    void setNumeric(std::optional<T> value)
    {
        if (value)
            setContent(numberNode(*value));
        else
            setNull();
    }
    template <typename T>
    static boost::json::value numberNode(T value)
    {
        if constexpr (std::is_floating_point_v<T>)
            return boost::json::value(static_cast<double>(value));
        else
            return integerNode(value);
    }
    void mergeUnchecked(const JSON &other);

    Node node_;
    Type type_ = Type::null;
    std::optional<JSONError> error_;
};

// Generic encoding through Boost.JSON's conversion customisation:
// boost::json::value_from(json) and boost::json::value_to<JSON>(value).
void tag_invoke(boost::json::value_from_tag, boost::json::value &out, const JSON &json);
JSON tag_invoke(boost::json::value_to_tag<JSON>, const boost::json::value &in);

} // namespace tonvale
