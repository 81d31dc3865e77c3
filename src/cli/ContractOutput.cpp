// C stdio, not std::cout: main points std::cout at standard error for the core's diagnostics.
#include "cli/ContractOutput.h"

#include <cstdio>

namespace tonvale {

void ContractOutput::writeLine(std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace tonvale
