// Canonical text comparison. Reports are almost all ASCII, so byte-equal and
// all-ASCII pairs are settled without normalizing: distinct ASCII texts are
// never canonically equivalent, and UTF-8 byte order is scalar order.
#include "json/CanonicalText.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>

namespace tonvale {

namespace {

bool isAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

icu::UnicodeString composed(std::string_view text)
{
    const icu::UnicodeString source = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size())));
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2 *nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status))
        return source;
    icu::UnicodeString result = nfc->normalize(source, status);
    return U_FAILURE(status) ? source : result;
}

int sign(int value)
{
    return (value > 0) - (value < 0);
}

} // namespace

bool CanonicalText::equal(std::string_view a, std::string_view b)
{
    if (a == b)
        return true;
    if (isAscii(a) && isAscii(b))
        return false;
    return composed(a) == composed(b);
}

int CanonicalText::compare(std::string_view a, std::string_view b)
{
    if (a == b)
        return 0;
    if (isAscii(a) && isAscii(b))
        return sign(a.compare(b));
    return sign(composed(a).compareCodePointOrder(composed(b)));
}

} // namespace tonvale
