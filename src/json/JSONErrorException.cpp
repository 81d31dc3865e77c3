// JSONErrorException: what() is the message, which is a static string.
#include "json/JSONErrorException.h"

namespace tonvale {

const char *JSONErrorException::what() const noexcept
{
    // Every message is a string literal, so its data is NUL-terminated and lives forever.
    return error_.message().data();
}

} // namespace tonvale
