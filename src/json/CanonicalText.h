// Comparison of UTF-8 text by Unicode canonical equivalence, the way JSON
// string values compare.
#pragma once

#include <string_view>

namespace tonvale {

class CanonicalText {
public:
    // True when both texts have the same canonically composed (NFC) form.
    static bool equal(std::string_view a, std::string_view b);
    // Negative, zero or positive as the NFC form of a sorts before, with or
    // after that of b, scalar by scalar.
    static int compare(std::string_view a, std::string_view b);
};

} // namespace tonvale
