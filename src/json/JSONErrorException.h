// Carries a JSONError through a throw (merge, rawBytes, serializeTree).
#pragma once

#include "json/JSONError.h"

#include <exception>

namespace tonvale {

class JSONErrorException : public std::exception {
public:
    explicit JSONErrorException(JSONError error) : error_(error) {}

    JSONError error() const { return error_; }
    // The error's message, so a generic catch prints the same text as the layer.
    const char *what() const noexcept override;

private:
    JSONError error_;
};

} // namespace tonvale
