// What the code under test writes to std::cout, where diagnostic lines go, for tests
// that check those lines or their absence.
#pragma once

#include <QString>

#include <sstream>
#include <string>
#include <string_view>

namespace tonvale::test {

// Collects what is written to std::cout while it lives, then puts the stream back.
class CapturedOutput {
public:
    CapturedOutput();
    ~CapturedOutput();
    CapturedOutput(const CapturedOutput &) = delete;
    CapturedOutput &operator=(const CapturedOutput &) = delete;

    std::string bytes() const { return buffer_.str(); }
    QString text() const { return QString::fromStdString(buffer_.str()); }
    // How often `needle` occurs, without overlaps.
    int countOf(std::string_view needle) const;

private:
    std::ostringstream buffer_;
    std::streambuf *previous_;
};

} // namespace tonvale::test
