// The JSON value: classification, subscripts, accessors, comparison,
// serialization and merging over shared, copy-on-write Boost.JSON trees.
#include "json/JSON.h"

#include "tools/DiagnosticLine.h"
#include "json/CanonicalText.h"
#include "json/JSONErrorException.h"
#include "json/JSONWriter.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <boost/system/system_error.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace tonvale {

namespace {

using Node = std::shared_ptr<const boost::json::value>;

// The null marker every null value points at. Nobody owns it (use_count 0),
// so copying such a value touches no counter and a mutation always copies.
Node nullNode()
{
    static const boost::json::value marker;
    // The aliasing constructor with an empty owner gives a pointer to the static marker that owns
    // nothing. The marker is a default value, so it is of null kind.
    return Node(Node(), &marker);
}

Node ownedNode(boost::json::value &&value)
{
    // Allocated non-const: mutableContent() may write to it once unshared.
    return std::make_shared<boost::json::value>(std::move(value));
}

// Sizes are compared first, then each byte through std::tolower. This suits the short ASCII words
// boolValue accepts; a multibyte letter is not folded as a whole.
bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Deep equality without recursion: pairs still to compare wait on a heap stack.
bool treesEqual(const boost::json::value &left, const boost::json::value &right)
{
    // Pointers into both trees stay valid throughout, since nothing here changes either tree. The
    // order in which pairs are checked never changes the result, only how soon a difference is
    // found.
    std::vector<std::pair<const boost::json::value *, const boost::json::value *>> pending{{&left, &right}};
    while (!pending.empty()) {
        const auto [a, b] = pending.back();
        pending.pop_back();
        if (a == b)
            continue; // shared storage
        // Kinds as the layer sees them: a boolean element never equals a number.
        if (JSON::classify(*a) != JSON::classify(*b))
            return false;
        // a and b classify alike here, but their kinds may still differ within numbers: an int64
        // and a double both reach the number case and are settled by numbersEqual.
        switch (a->kind()) {
        case boost::json::kind::null:
            break;
        case boost::json::kind::bool_:
            if (a->get_bool() != b->get_bool())
                return false;
            break;
        case boost::json::kind::int64:
        case boost::json::kind::uint64:
        case boost::json::kind::double_:
            if (!JSON::numbersEqual(*a, *b))
                return false;
            break;
        case boost::json::kind::string:
            // Strings compare by canonical equivalence, so a precomposed letter equals the same
            // letter written as a base letter plus a combining mark.
            if (!CanonicalText::equal(a->get_string(), b->get_string()))
                return false;
            break;
        case boost::json::kind::array: {
            const auto &x = a->get_array();
            const auto &y = b->get_array();
            if (x.size() != y.size())
                return false;
            for (std::size_t i = 0; i < x.size(); ++i)
                pending.emplace_back(&x[i], &y[i]);
            break;
        }
        case boost::json::kind::object: {
            const auto &x = a->get_object();
            const auto &y = b->get_object();
            // Equal sizes, plus every key of x being found in y, make the key sets match as long
            // as keys within an object are unique.
            if (x.size() != y.size())
                return false;
            for (const auto &entry : x) {
                const auto found = y.find(entry.key());
                if (found == y.end())
                    return false;
                pending.emplace_back(&entry.value(), &found->value());
            }
            break;
        }
        }
    }
    return true;
}

// What the standard serializer accepts: no NaN or infinity anywhere.
bool allNumbersFinite(const boost::json::value &tree)
{
    // Only doubles can hold NaN or infinity. int64 and uint64 nodes are always finite, so the walk
    // tests the double kind alone.
    std::vector<const boost::json::value *> pending{&tree};
    while (!pending.empty()) {
        const auto *node = pending.back();
        pending.pop_back();
        if (node->is_double() && !std::isfinite(node->get_double()))
            return false;
        if (node->is_array())
            for (const auto &element : node->get_array())
                pending.push_back(&element);
        else if (node->is_object())
            for (const auto &entry : node->get_object())
                pending.push_back(&entry.value());
    }
    return true;
}

// Nested merge without type checking, on the trees themselves.
void mergeTrees(boost::json::value &target, const boost::json::value &source)
{
    // Merging {"a":{"x":1},"b":[1]} with {"a":{"y":2},"b":[2],"c":true} gives
    // {"a":{"x":1,"y":2},"b":[1,2],"c":true}. Source keys missing from the target are copied in,
    // arrays are concatenated, and a change of class replaces the target with a copy of the
    // source.
    if (JSON::classify(target) != JSON::classify(source)) {
        target = source;
        return;
    }
    if (target.is_array()) {
        auto &array = target.get_array();
        array.insert(array.end(), source.get_array().begin(), source.get_array().end());
    } else if (target.is_object()) {
        auto &object = target.get_object();
        for (const auto &entry : source.get_object()) {
            const auto found = object.find(entry.key());
            if (found == object.end())
                object.emplace(entry.key(), entry.value());
            else
                mergeTrees(found->value(), entry.value());
        }
    } else {
        // For two scalars of the same class the source wins, so merging 1 into 5 leaves 1.
        target = source;
    }
}

bool isHexDigit(char c)
{
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// An escape needs three characters from i, so a trailing "%2" does not count. "a%20b" holds an
// escape; "100%" and "50% off" do not.
bool containsPercentEscape(std::string_view text)
{
    for (std::size_t i = 0; i + 2 < text.size(); ++i)
        if (text[i] == '%' && isHexDigit(text[i + 1]) && isHexDigit(text[i + 2]))
            return true;
    return false;
}

// '%', '#', '[' and ']' are not query characters. url() therefore percent-encodes them when it
// escapes a text, while isWellFormedUrl still admits the last three as they stand.
bool isQueryCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c))
        || std::string_view("-._~!$&'()*+,;=:@/?").find(c) != std::string_view::npos;
}

// A URL text we can stand behind: non-empty, URL characters only, every '%'
// starting an escape.
bool isWellFormedUrl(std::string_view text)
{
    if (text.empty())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // A '%' must be followed by two hex digits. The bound test comes first, so nothing
            // past the end is read.
            if (i + 2 >= text.size() || !isHexDigit(text[i + 1]) || !isHexDigit(text[i + 2]))
                return false;
        } else if (!isQueryCharacter(c) && c != '#' && c != '[' && c != ']') {
            return false;
        }
    }
    return true;
}

std::optional<TextEncoding> encodingOption(const WritingOptionsMap &options)
{
    // Only a TextEncoding stored under the key counts. A value of another alternative there is
    // ignored, and the caller then falls back to UTF-8.
    const auto found = options.find(writingOptionsKeys::encoding);
    if (found != options.end())
        if (const auto *encoding = std::get_if<TextEncoding>(&found->second))
            return *encoding;
    return std::nullopt;
}

void reportSerializationFailure(const std::string &description)
{
    writeDiagnosticBytes("Could not serialize object to JSON because: " + description);
}

} // namespace

// --- Construction -----------------------------------------------------------

JSON::JSON() : node_(nullNode()) {}
// Every constructor that takes content ends here, so type_ is always set from the tree the value
// holds.
JSON::JSON(Node node) : node_(std::move(node)), type_(classify(*node_)) {}
JSON::JSON(const char *text) : JSON(std::string_view(text)) {}
// Text given to a constructor becomes a JSON string value and is never parsed; parseData and
// parseText do the parsing.
JSON::JSON(std::string_view text) : JSON(ownedNode(boost::json::value(text))) {}
JSON::JSON(std::string text) : JSON(std::string_view(text)) {}
JSON::JSON(bool value) : JSON(ownedNode(boost::json::value(value))) {}
JSON::JSON(double value) : JSON(ownedNode(boost::json::value(value))) {}
JSON::JSON(std::nullopt_t) : JSON() {}
JSON::JSON(std::nullptr_t) : JSON() {}
JSON::JSON(const boost::json::value &object) : JSON(ownedNode(boost::json::value(object))) {}
JSON::JSON(boost::json::value &&object) : JSON(ownedNode(std::move(object))) {}

// Each element's content is copied into a fresh array.
JSON JSON::arrayLiteral(std::initializer_list<JSON> elements)
{
    return fromObject(std::vector<JSON>(elements));
}

JSON JSON::dictionaryLiteral(std::initializer_list<std::pair<std::string, JSON>> entries)
{
    boost::json::object object;
    for (const auto &[key, value] : entries)
        object[key] = value.content(); // a repeated key keeps the last value
    return JSON(boost::json::value(std::move(object)));
}

// max_depth bounds nesting during the parse. A scalar at the top level, such as 42 or "x", is
// refused with Boost.JSON's syntax error unless allowScalarTopLevel is given. Every failure is
// thrown as boost::system::system_error.
JSON JSON::parseData(std::string_view bytes, ReadingOptions options)
{
    boost::json::parse_options parseOptions;
    parseOptions.max_depth = maxParseDepth;
    boost::system::error_code error;
    boost::json::value tree = boost::json::parse(bytes, error, {}, parseOptions);
    if (error)
        throw boost::system::system_error(error);
    if (!tree.is_array() && !tree.is_object() && !hasOption(options, ReadingOptions::allowScalarTopLevel))
        throw boost::system::system_error(make_error_code(boost::json::error::syntax));
    return JSON(ownedNode(std::move(tree)));
}

JSON JSON::parseData(Bytes bytes, ReadingOptions options)
{
    return parseData(std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()), options);
}

// Because this goes through fromObject(Bytes), a text that fails to parse gives a null value
// rather than an exception.
JSON JSON::parseText(std::string_view text)
{
    // The text is UTF-8 already; text that is not (or not JSON) fails the parse.
    return fromObject(Bytes(reinterpret_cast<const std::byte *>(text.data()), text.size()));
}

// This shares other's tree without copying it. type_ is worked out again from that tree and error_
// is not carried over, so a failed value passed in comes back as plain null.
JSON JSON::fromObject(const JSON &other)
{
    return JSON(other.node_);
}

JSON JSON::fromObject(const std::vector<JSON> &elements)
{
    boost::json::array array;
    array.reserve(elements.size());
    for (const auto &element : elements)
        array.push_back(element.content());
    return JSON(boost::json::value(std::move(array)));
}

// std::map yields its keys in sorted order. The vector-of-pairs overload keeps the given order,
// and a repeated key there keeps its last value.
JSON JSON::fromObject(const std::map<std::string, JSON> &entries)
{
    boost::json::object object;
    for (const auto &[key, value] : entries)
        object[key] = value.content();
    return JSON(boost::json::value(std::move(object)));
}

JSON JSON::fromObject(const std::vector<std::pair<std::string, JSON>> &entries)
{
    boost::json::object object;
    for (const auto &[key, value] : entries)
        object[key] = value.content();
    return JSON(boost::json::value(std::move(object)));
}

// Any std::exception from the parse is swallowed and turns into a null value.
JSON JSON::fromObject(Bytes bytes)
{
    try {
        return parseData(bytes);
    } catch (const std::exception &) {
        return JSON();
    }
}

// This is a null marker carrying unsupportedType, with its type forced to unknown. Lookups pass
// the error on, set() ignores it, and comparisons relate it to nothing.
JSON JSON::fromObject(Unsupported)
{
    return failure(JSONError::unsupportedType).withType(Type::unknown);
}

JSON JSON::failure(JSONError error)
{
    JSON value;
    value.error_ = error;
    return value;
}

// Only the reported type changes, not the tree, so a value can report unknown while holding the
// null marker.
JSON JSON::withType(Type type) &&
{
    type_ = type;
    return std::move(*this);
}

// Type::unknown after the switch is reached only for a kind outside the six listed.
Type JSON::classify(const boost::json::value &object)
{
    switch (object.kind()) {
    case boost::json::kind::bool_:
        return Type::bool_;
    case boost::json::kind::int64:
    case boost::json::kind::uint64:
    case boost::json::kind::double_:
        return Type::number;
    case boost::json::kind::string:
        return Type::string;
    case boost::json::kind::array:
        return Type::array;
    case boost::json::kind::object:
        return Type::dictionary;
    case boost::json::kind::null:
        return Type::null;
    }
    return Type::unknown;
}

void JSON::setContent(const boost::json::value &object)
{
    setContent(boost::json::value(object));
}

// The value gets a fresh tree owned by it alone; the tree is classified again and any error is
// cleared.
void JSON::setContent(boost::json::value &&object)
{
    node_ = ownedNode(std::move(object));
    type_ = classify(*node_);
    error_.reset();
}

// The other value's tree is shared, not copied. A later write through mutableContent copies it
// first, since the use count is then above one.
void JSON::setContent(const JSON &object)
{
    node_ = object.node_;
    type_ = classify(*node_);
    error_.reset();
}

// A use count of one means this value alone owns the tree and may write in place. A shared tree,
// or the null marker with its count of zero, is deep-copied first, so no other holder sees the
// change. The cast is sound because ownedNode allocates a non-const value. type_ and error_ are
// left as they are.
boost::json::value &JSON::mutableContent()
{
    if (node_.use_count() != 1)
        node_ = ownedNode(boost::json::value(*node_));
    return const_cast<boost::json::value &>(*node_);
}

// --- Subscripts -------------------------------------------------------------

JSON JSON::operator[](std::int64_t index) const
{
    // A value that has already failed passes its own error on. A chain such as j["missing"][0]
    // therefore reports notExist, the first failure, not wrongType.
    if (type_ != Type::array)
        return failure(error_.value_or(JSONError::wrongType));
    const auto &array = node_->get_array();
    // Negative indices are caught before the cast to unsigned, where -1 would become a huge index.
    if (index < 0 || static_cast<std::uint64_t>(index) >= array.size())
        return failure(JSONError::indexOutOfBounds);
    return child(array[static_cast<std::size_t>(index)]);
}

JSON JSON::operator[](std::string_view key) const
{
    if (type_ != Type::dictionary)
        return failure(error_.value_or(JSONError::wrongType));
    const auto &object = node_->get_object();
    const auto found = object.find(key);
    if (found == object.end())
        return failure(JSONError::notExist);
    return child(found->value());
}

JSON JSON::operator[](const JSONKey &step) const
{
    return step.isIndex() ? (*this)[step.index()] : (*this)[std::string_view(step.key())];
}

JSON JSON::operator[](std::initializer_list<JSONKey> path) const
{
    return (*this)[std::span<const JSONKey>(path.begin(), path.size())];
}

// Each step applies to the result of the step before. An empty path gives back a copy of this
// value, and after a failure the later steps only pass its error on.
JSON JSON::operator[](std::span<const JSONKey> path) const
{
    JSON current = *this;
    for (const auto &step : path)
        current = current[step];
    return current;
}

void JSON::set(std::initializer_list<JSONKey> path, const JSON &value)
{
    set(std::span<const JSONKey>(path.begin(), path.size()), value);
}

void JSON::set(std::span<const JSONKey> path, const JSON &value)
{
    if (path.empty())
        return;
    // Every step but the last must find an existing element (no intermediate
    // container is ever created), and the last must land in a container.
    // Checking first means an assignment that does not apply copies nothing.
    const auto stepInto = [](const boost::json::value &node, const JSONKey &step) -> const boost::json::value * {
        if (step.isIndex()) {
            if (!node.is_array() || step.index() < 0
                || static_cast<std::uint64_t>(step.index()) >= node.get_array().size())
                return nullptr;
            return &node.get_array()[static_cast<std::size_t>(step.index())];
        }
        if (!node.is_object())
            return nullptr;
        return node.get_object().if_contains(step.key());
    };
    const boost::json::value *target = node_.get();
    // Failed or unsupported values, marked unknown, take no assignment.
    if (type_ == Type::unknown)
        return;
    for (std::size_t i = 0; i + 1 < path.size(); ++i)
        if (!(target = stepInto(*target, path[i])))
            return;
    const JSONKey &last = path.back();
    // A last step given as an index must name an existing element, so set never appends. A last
    // step given as a key only needs an object, and a missing key is added. On {"a":[1,2]}:
    // setting {"a",1} to 5 gives {"a":[1,5]}, {"a",2} changes nothing, {"b"} adds "b", and
    // {"x","y"} changes nothing.
    if (last.isIndex() ? stepInto(*target, last) == nullptr : !target->is_object())
        return;

    // Copied before our tree may change: the value may point into it.
    boost::json::value content = value.content();
    boost::json::value *node = &mutableContent();
    // The path is walked again because mutableContent may have copied the whole tree, which leaves
    // the earlier check's pointers in the old storage. Every step is already known to succeed.
    for (std::size_t i = 0; i + 1 < path.size(); ++i)
        node = const_cast<boost::json::value *>(stepInto(*node, path[i]));
    if (last.isIndex())
        node->get_array()[static_cast<std::size_t>(last.index())] = std::move(content);
    else
        node->get_object()[last.key()] = std::move(content);
}

// --- Collection view --------------------------------------------------------

bool operator<(const JSON::Index &a, const JSON::Index &b)
{
    // Indices of different kinds are unordered: neither is less than the other. Dictionary
    // positions compare by address, which follows iteration order because Boost.JSON object
    // iterators are pointers into one block of entries.
    if (a.position_.index() != b.position_.index())
        return false;
    if (const auto *position = std::get_if<std::int64_t>(&a.position_))
        return *position < std::get<std::int64_t>(b.position_);
    if (const auto *position = std::get_if<const boost::json::key_value_pair *>(&a.position_))
        return *position < std::get<const boost::json::key_value_pair *>(b.position_);
    return false;
}

JSON::Index JSON::startIndex() const
{
    if (type_ == Type::array)
        return Index::array(0);
    if (type_ == Type::dictionary)
        return Index::dictionary(node_->get_object().begin());
    return Index::null();
}

JSON::Index JSON::endIndex() const
{
    if (type_ == Type::array)
        return Index::array(static_cast<std::int64_t>(node_->get_array().size()));
    if (type_ == Type::dictionary)
        return Index::dictionary(node_->get_object().end());
    return Index::null();
}

// This advances by one with no bound check; the caller stops at endIndex(). A null index from a
// scalar stays null, and for a scalar start and end are equal.
JSON::Index JSON::index(Index after) const
{
    if (const auto *position = std::get_if<std::int64_t>(&after.position_))
        return Index::array(*position + 1);
    if (const auto *position = std::get_if<const boost::json::key_value_pair *>(&after.position_))
        return Index::dictionary(*position + 1);
    return Index::null();
}

std::pair<std::string, JSON> JSON::operator[](const Index &position) const
{
    if (const auto *index = std::get_if<std::int64_t>(&position.position_))
        return {std::to_string(*index), (*this)[*index]};
    if (const auto *entry = std::get_if<const boost::json::key_value_pair *>(&position.position_))
        return {std::string((*entry)->key()), child((*entry)->value())};
    return {std::string(), JSON()};
}

// The count is 0 for scalars, null and failed values, not only for empty containers.
std::size_t JSON::count() const
{
    if (type_ == Type::array)
        return node_->get_array().size();
    if (type_ == Type::dictionary)
        return node_->get_object().size();
    return 0;
}

// --- Typed accessors --------------------------------------------------------

std::optional<std::string> JSON::string() const
{
    if (type_ != Type::string)
        return std::nullopt;
    return std::string(node_->get_string());
}

// Scalars convert to text: numbers through JSONNumber::text, booleans as "true" or "false".
// Arrays, dictionaries and null give an empty string.
std::string JSON::stringValue() const
{
    switch (type_) {
    case Type::string:
        return std::string(node_->get_string());
    case Type::number:
        return JSONNumber::text(*node_);
    case Type::bool_:
        return node_->get_bool() ? "true" : "false";
    default:
        return {};
    }
}

std::optional<bool> JSON::bool_() const
{
    if (type_ != Type::bool_)
        return std::nullopt;
    return node_->get_bool();
}

bool JSON::boolValue() const
{
    switch (type_) {
    case Type::bool_:
        return node_->get_bool();
    case Type::number:
        // A number is true when it compares unequal to zero, so 0.5 and -1 are both true.
        return JSONNumber::compare(*node_, boost::json::value(std::int64_t(0))) != 0;
    case Type::string: {
        // A string is true only when it matches one of these words in any letter case: "YES" and
        // "T" are true, while "no" and "2" are false.
        static constexpr std::array<std::string_view, 5> words{"true", "y", "t", "yes", "1"};
        const std::string_view text = node_->get_string();
        return std::any_of(words.begin(), words.end(),
                           [&](std::string_view word) { return equalsIgnoringCase(text, word); });
    }
    default:
        return false;
    }
}

// A boolean counts as the int64 1 or 0. A string does not count here; only numberValue parses
// strings.
std::optional<boost::json::value> JSON::number() const
{
    if (type_ == Type::number)
        return *node_;
    if (type_ == Type::bool_)
        return boost::json::value(std::int64_t(node_->get_bool() ? 1 : 0));
    return std::nullopt;
}

boost::json::value JSON::numberValue() const
{
    if (auto value = number())
        return std::move(*value);
    // Strings go through JSONNumber::parseDecimal. Arrays, dictionaries and null give the double
    // 0.0.
    if (type_ == Type::string)
        return JSONNumber::parseDecimal(node_->get_string());
    return boost::json::value(0.0);
}

std::optional<std::vector<JSON>> JSON::array() const
{
    if (type_ != Type::array)
        return std::nullopt;
    std::vector<JSON> elements;
    elements.reserve(node_->get_array().size());
    for (const auto &element : node_->get_array())
        elements.push_back(child(element));
    return elements;
}

std::vector<JSON> JSON::arrayValue() const
{
    return array().value_or(std::vector<JSON>());
}

const boost::json::array *JSON::arrayObject() const
{
    return type_ == Type::array ? &node_->get_array() : nullptr;
}

std::optional<std::map<std::string, JSON>> JSON::dictionary() const
{
    if (type_ != Type::dictionary)
        return std::nullopt;
    std::map<std::string, JSON> entries;
    // std::map sorts the keys, and emplace does not overwrite, so if a key appears twice the first
    // entry is kept.
    for (const auto &entry : node_->get_object())
        entries.emplace(std::string(entry.key()), child(entry.value()));
    return entries;
}

std::map<std::string, JSON> JSON::dictionaryValue() const
{
    return dictionary().value_or(std::map<std::string, JSON>());
}

const boost::json::object *JSON::dictionaryObject() const
{
    return type_ == Type::dictionary ? &node_->get_object() : nullptr;
}

std::optional<std::nullptr_t> JSON::null() const
{
    if (type_ != Type::null)
        return std::nullopt;
    return nullptr;
}

std::optional<std::string> JSON::url() const
{
    if (type_ != Type::string)
        return std::nullopt;
    const std::string_view text = node_->get_string();
    std::string candidate;
    // There are two paths. A text holding any %XX escape is taken as already encoded and left
    // untouched, so "a%20b c" fails the check below because of its space. Otherwise every byte
    // that is not a query character is escaped with upper-case hex, so "50% off" becomes
    // "50%25%20off".
    if (containsPercentEscape(text)) {
        candidate = std::string(text);
    } else {
        static constexpr char hex[] = "0123456789ABCDEF";
        for (const char c : text) {
            if (isQueryCharacter(c)) {
                candidate.push_back(c);
            } else {
                const auto byte = static_cast<unsigned char>(c);
                candidate.push_back('%');
                candidate.push_back(hex[byte >> 4]);
                candidate.push_back(hex[byte & 0xf]);
            }
        }
    }
    // An empty text fails here, so url() of "" gives nullopt.
    if (!isWellFormedUrl(candidate))
        return std::nullopt;
    return candidate;
}

// Each setter replaces the whole content; a nullopt calls setNull instead.
void JSON::setString(std::optional<std::string> value)
{
    if (value)
        setContent(boost::json::value(std::move(*value)));
    else
        setNull();
}

void JSON::setBool_(std::optional<bool> value)
{
    if (value)
        setContent(boost::json::value(*value));
    else
        setNull();
}

void JSON::setNumber(std::optional<boost::json::value> value)
{
    if (value)
        setContent(std::move(*value));
    else
        setNull();
}

void JSON::setArrayObject(std::optional<boost::json::array> value)
{
    if (value)
        setContent(boost::json::value(std::move(*value)));
    else
        setNull();
}

void JSON::setDictionaryObject(std::optional<boost::json::object> value)
{
    if (value)
        setContent(boost::json::value(std::move(*value)));
    else
        setNull();
}

void JSON::setUrl(std::optional<std::string> value)
{
    // A URL is kept as its absolute text, which is what url() gives back.
    setString(std::move(value));
}

// --- Comparison -------------------------------------------------------------

bool JSON::isBoolean(const boost::json::value &number)
{
    return JSONNumber::isBoolean(number);
}

bool JSON::numbersEqual(const boost::json::value &a, const boost::json::value &b)
{
    return JSONNumber::compare(a, b) == 0;
}

bool JSON::numberLess(const boost::json::value &a, const boost::json::value &b)
{
    return JSONNumber::compare(a, b) < 0;
}

namespace {

// Shared core of the six operators: the kinds must match and not be unknown.
enum class Relation { less, lessOrEqual, equal, greaterOrEqual, greater };

bool related(const JSON &a, const JSON &b, Relation relation)
{
    // Values of different types never relate, so the number 1 and the string "1" are neither equal
    // nor ordered. Unknown values relate to nothing, not even to themselves.
    if (a.type() != b.type() || a.type() == Type::unknown)
        return false;
    switch (a.type()) {
    case Type::number: {
        // JSONNumber::compare orders numbers across the int64, uint64 and double kinds, so the two
        // kinds need not match.
        const auto order = JSONNumber::compare(a.content(), b.content());
        switch (relation) {
        case Relation::less:
            return order < 0;
        case Relation::lessOrEqual:
            return order <= 0;
        case Relation::equal:
            return order == 0;
        case Relation::greaterOrEqual:
            return order >= 0;
        case Relation::greater:
            return order > 0;
        }
        return false;
    }
    case Type::string: {
        const std::string_view x = a.content().get_string();
        const std::string_view y = b.content().get_string();
        // Equality uses CanonicalText::equal directly. The ordering relations take their sign from
        // CanonicalText::compare of the NFC forms.
        if (relation == Relation::equal)
            return CanonicalText::equal(x, y);
        const int order = CanonicalText::compare(x, y);
        switch (relation) {
        case Relation::less:
            return order < 0;
        case Relation::lessOrEqual:
            return order <= 0;
        case Relation::greaterOrEqual:
            return order >= 0;
        case Relation::greater:
            return order > 0;
        case Relation::equal:
            break;
        }
        return false;
    }
    case Type::bool_:
        // Booleans are not ordered: < and > are always false.
        if (relation == Relation::less || relation == Relation::greater)
            return false;
        return a.content().get_bool() == b.content().get_bool();
    // Containers have no order: < and > are false, and <= and >= reduce to deep equality.
    case Type::array:
    case Type::dictionary:
        if (relation == Relation::less || relation == Relation::greater)
            return false;
        return treesEqual(a.content(), b.content());
    case Type::null:
        // Two nulls are equal, so ==, <= and >= hold while < and > do not.
        return relation != Relation::less && relation != Relation::greater;
    case Type::unknown:
        break;
    }
    return false;
}

} // namespace

bool operator==(const JSON &a, const JSON &b)
{
    return related(a, b, Relation::equal);
}
bool operator<(const JSON &a, const JSON &b)
{
    return related(a, b, Relation::less);
}
bool operator<=(const JSON &a, const JSON &b)
{
    return related(a, b, Relation::lessOrEqual);
}
bool operator>=(const JSON &a, const JSON &b)
{
    return related(a, b, Relation::greaterOrEqual);
}
bool operator>(const JSON &a, const JSON &b)
{
    return related(a, b, Relation::greater);
}

// --- Serialization ----------------------------------------------------------

std::string JSON::rawBytes(WritingOptions options) const
{
    // Only arrays and dictionaries whose numbers are all finite can be written; anything else
    // throws invalidJSON. Pretty output comes from JSONWriter and compact output from Boost.JSON's
    // serializer.
    if ((type_ != Type::array && type_ != Type::dictionary) || !allNumbersFinite(*node_))
        throw JSONErrorException(JSONError::invalidJSON);
    if (hasOption(options, WritingOptions::prettyPrinted))
        return JSONWriter::pretty(*node_);
    return boost::json::serialize(*node_);
}

std::optional<std::string> JSON::rawText(TextEncoding encoding, WritingOptions options) const
{
    try {
        // The options are passed under jsonSerialization with a depth of 10. castNilToNSNull is
        // absent, so a container is written through rawBytes. A thrown error is reported as a
        // diagnostic line and gives nullopt.
        return serializeTree(encoding, {{writingOptionsKeys::jsonSerialization, options}}, 10);
    } catch (const JSONErrorException &error) {
        reportSerializationFailure(error.error().localizedDescription());
    } catch (const std::exception &error) {
        reportSerializationFailure(error.what());
    }
    return std::nullopt;
}

std::optional<std::string> JSON::rawTextWithOptions(const WritingOptionsMap &options) const
{
    const TextEncoding encoding = encodingOption(options).value_or(TextEncoding::utf8);
    // The depth defaults to 10 and is replaced only by an int64 stored under maxObjextDepth. A
    // depth below 1 throws at the start of serializeTree, outside its own try, and lands in the
    // handlers here.
    std::int64_t depth = 10;
    if (const auto found = options.find(writingOptionsKeys::maxObjextDepth); found != options.end())
        if (const auto *value = std::get_if<std::int64_t>(&found->second))
            depth = *value;
    try {
        return serializeTree(encoding, options, depth);
    } catch (const JSONErrorException &error) {
        reportSerializationFailure(error.error().localizedDescription());
    } catch (const std::exception &error) {
        reportSerializationFailure(error.what());
    }
    return std::nullopt;
}

std::optional<std::string> JSON::serializeTree(TextEncoding encoding, const WritingOptionsMap &options,
                                               std::int64_t depth) const
{
    if (depth < 1)
        throw JSONErrorException(JSONError::invalidJSON);
    switch (type_) {
    case Type::number:
    case Type::string:
    case Type::bool_:
        // Scalars come back bare: a string as its own text without quotes, a number or boolean as
        // its text. The caller one level up adds quotes and escapes; at the top level nothing
        // does.
        return stringValue();
    case Type::null:
        return "null";
    case Type::unknown:
        // An unknown value gives nothing, which description() shows as "unknown".
        return std::nullopt;
    case Type::array:
    case Type::dictionary:
        break;
    }

    // When castNilToNSNull is set to true, the hand-built writer below is used. Otherwise rawBytes
    // writes the tree, pretty-printed unless jsonSerialization holds other WritingOptions.
    bool handBuilt = false;
    if (const auto found = options.find(writingOptionsKeys::castNilToNSNull); found != options.end())
        if (const auto *flag = std::get_if<bool>(&found->second))
            handBuilt = *flag;

    // Whatever goes wrong below (a nested budget running out included) makes
    // this container give nothing; nothing leaves this function as an error.
    try {
        if (!handBuilt) {
            WritingOptions writing = WritingOptions::prettyPrinted;
            if (const auto found = options.find(writingOptionsKeys::jsonSerialization); found != options.end())
                if (const auto *bits = std::get_if<WritingOptions>(&found->second))
                    writing = *bits;
            return JSONWriter::decode(rawBytes(writing), encoding);
        }

        // Each nested value gets one less level of budget; recursion is
        // therefore bounded by the budget as well as by the tree's depth.
        const auto piece = [&](const boost::json::value &element) -> std::optional<std::string> {
            const JSON nested = child(element);
            // With a depth of 2, [1] is written but [[1]] is not. The scalar inside counts as a
            // level, so its call at depth 0 throws, and the try turns that into nullopt for the
            // whole container.
            auto text = nested.serializeTree(encoding, options, depth - 1);
            if (!text)
                return std::nullopt;
            // Only strings need quoting here. Nested arrays and dictionaries come back as their
            // bracketed text, and null as "null".
            if (nested.type_ == Type::string)
                return '"' + JSONWriter::escaped(*text) + '"';
            return text;
        };
        std::string out;
        if (type_ == Type::array) {
            out.push_back('[');
            bool first = true;
            for (const auto &element : node_->get_array()) {
                auto text = piece(element);
                if (!text)
                    return std::nullopt;
                if (!first)
                    out.push_back(',');
                first = false;
                out += *text;
            }
            out.push_back(']');
        } else {
            out.push_back('{');
            bool first = true;
            for (const auto &entry : node_->get_object()) {
                auto text = piece(entry.value());
                if (!text)
                    return std::nullopt;
                if (!first)
                    out.push_back(',');
                first = false;
                out.push_back('"');
                JSONWriter::appendEscaped(out, entry.key());
                // Keys are escaped. A key is followed by a colon and a space, while entries are
                // joined by a bare comma, so {"a":"x","b":null} is written {"a": "x","b": null}.
                out += "\": ";
                out += *text;
            }
            out.push_back('}');
        }
        return out;
    } catch (...) {
        return std::nullopt;
    }
}

std::string JSON::description() const
{
    // A scalar prints as its bare text, such as true or a string without quotes. Only an unknown
    // value or a failed serialization shows "unknown".
    return rawText(TextEncoding::utf8, WritingOptions::prettyPrinted).value_or("unknown");
}

// --- Merging ----------------------------------------------------------------

void JSON::merge(const JSON &other)
{
    // Types must match exactly, so merging a dictionary into an array throws wrongType rather than
    // replacing the array.
    if (type_ != other.type_)
        throw JSONErrorException(JSONError::wrongType);
    mergeUnchecked(other);
}

JSON JSON::merged(const JSON &other) const
{
    // The copy shares this value's tree, and mutableContent copies it before the merge writes, so
    // this value stays as it was.
    JSON copy = *this;
    copy.merge(other);
    return copy;
}

void JSON::mergeUnchecked(const JSON &other)
{
    // Scalars and null are replaced outright by other, including its type and error.
    if (type_ != Type::array && type_ != Type::dictionary) {
        *this = other;
        return;
    }
    // Holding the source keeps it alive and, should it share our tree (a merge
    // with ourselves or a member of ours), makes mutableContent() copy first.
    const JSON source = other;
    mergeTrees(mutableContent(), source.content());
    error_.reset();
}

// --- Generic encoding -------------------------------------------------------

void tag_invoke(boost::json::value_from_tag, boost::json::value &out, const JSON &json)
{
    // null and unknown both carry the null marker, which encodes as nil.
    out = json.content();
}

JSON tag_invoke(boost::json::value_to_tag<JSON>, const boost::json::value &in)
{
    // Null input maps to JSON::nullValue(). Anything else is converted to a JSON, which copies it
    // into a tree of its own, and then passed to fromObject.
    if (in.is_null())
        return JSON::nullValue();
    return JSON::fromObject(in);
}

} // namespace tonvale
