// std::cout pointed at a buffer of the test's own.
#include "support/CapturedOutput.h"

#include <iostream>

namespace tonvale::test {

CapturedOutput::CapturedOutput() : previous_(std::cout.rdbuf(buffer_.rdbuf())) {}

CapturedOutput::~CapturedOutput()
{
    std::cout.rdbuf(previous_);
}

int CapturedOutput::countOf(std::string_view needle) const
{
    const std::string all = bytes();
    int count = 0;
    for (auto at = all.find(needle); !needle.empty() && at != std::string::npos;
         at = all.find(needle, at + needle.size()))
        ++count;
    return count;
}

} // namespace tonvale::test
