// The lines tonvale-cli promises to scripts, written to file descriptor 1. Everything
// else (core diagnostics included) goes to standard error, so stdout stays parseable.
#pragma once

#include <string_view>

namespace tonvale {

class ContractOutput {
public:
    // Writes text and a line break to C stdout and flushes, so that a reader sees
    // each result line as soon as it is known.
    static void writeLine(std::string_view text);
};

} // namespace tonvale
