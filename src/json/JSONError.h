// The error a JSON value carries when a read found nothing, and the one the
// serializer and merge throw; an enumeration with fixed codes and messages.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tonvale {

class JSONError {
public:
    // Declaration order matters to nobody but readers; the codes are fixed.
    enum class Case : int {
        unsupportedType = 999,
        indexOutOfBounds = 900,
        elementTooDeep = 902,
        wrongType = 901,
        notExist = 500,
        invalidJSON = 490,
    };

    static const JSONError unsupportedType;
    static const JSONError indexOutOfBounds;
    static const JSONError elementTooDeep;
    static const JSONError wrongType;
    static const JSONError notExist;
    static const JSONError invalidJSON;

    constexpr JSONError(Case value) : value_(value) {}

    // The case with this code, or nothing for any other integer.
    static std::optional<JSONError> fromCode(int code);

    // Reverse-DNS identifier shared by every error of this layer.
    static constexpr std::string_view domain = "org.tonvale.json";

    constexpr Case value() const { return value_; }
    constexpr int code() const { return static_cast<int>(value_); }

    // The fixed message of the case; it doubles as the localized description.
    std::string_view message() const;
    std::string localizedDescription() const { return std::string(message()); }

    // Exactly one entry, "localizedDescription", holding the message.
    std::map<std::string, std::string> userInfo() const;

    friend constexpr bool operator==(JSONError a, JSONError b) { return a.value_ == b.value_; }

private:
    Case value_;
};

inline constexpr JSONError JSONError::unsupportedType{JSONError::Case::unsupportedType};
inline constexpr JSONError JSONError::indexOutOfBounds{JSONError::Case::indexOutOfBounds};
inline constexpr JSONError JSONError::elementTooDeep{JSONError::Case::elementTooDeep};
inline constexpr JSONError JSONError::wrongType{JSONError::Case::wrongType};
inline constexpr JSONError JSONError::notExist{JSONError::Case::notExist};
inline constexpr JSONError JSONError::invalidJSON{JSONError::Case::invalidJSON};

} // namespace tonvale

template <>
struct std::hash<tonvale::JSONError> {
    std::size_t operator()(tonvale::JSONError error) const noexcept { return std::hash<int>()(error.code()); }
};
