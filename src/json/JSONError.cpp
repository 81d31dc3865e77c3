// Codes and messages of JSONError.
#include "json/JSONError.h"

namespace tonvale {

// Any int can be cast to Case because its underlying type is int; the switch keeps only the six
// listed codes, so 901 gives wrongType while 903 or 0 falls through to nothing.
std::optional<JSONError> JSONError::fromCode(int code)
{
    switch (static_cast<Case>(code)) {
    case Case::unsupportedType:
    case Case::indexOutOfBounds:
    case Case::elementTooDeep:
    case Case::wrongType:
    case Case::notExist:
    case Case::invalidJSON:
        return JSONError(static_cast<Case>(code));
    }
    return std::nullopt;
}

std::string_view JSONError::message() const
{
    switch (value_) {
    case Case::unsupportedType:
        return "It is an unsupported type.";
    case Case::indexOutOfBounds:
        return "Array Index is out of bounds.";
    case Case::elementTooDeep:
        return "Element too deep. Increase maxObjectDepth and make sure there is no reference loop.";
    case Case::wrongType:
        // The same case serves subscripts on the wrong kind; the text stays the merge one.
        return "Couldn't merge, because the JSONs differ in type on top level.";
    case Case::notExist:
        return "Dictionary key does not exist.";
    case Case::invalidJSON:
        return "JSON is invalid.";
    }
    // Reached only for a Case value outside the six listed ones, which yields an empty view.
    return {};
}

std::map<std::string, std::string> JSONError::userInfo() const
{
    // Built on each call from message(), so the map holds the same text that what() of the
    // exception returns.
    return {{"localizedDescription", localizedDescription()}};
}

} // namespace tonvale
