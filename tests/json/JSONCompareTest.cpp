// JSONError codes and messages, and equality and ordering of JSON values.
#include "json/JSON.h"
#include "json/JSONErrorException.h"

#include <gtest/gtest.h>

#include <unordered_set>

using namespace tonvale;

// Checks the error catalogue and the comparison rules of JSON values with table-driven cases. The
// error test requires each error's code, message, localized description, user info and exception
// text to agree, fromCode to invert code(), and equal errors to hash as one. The operator test
// runs all six comparison operators over each pair, so equality and ordering are checked together.
// The probe-style test compares looked-up values straight against string literals.
TEST(JSONErrorTest, CodesMessagesAndLookup)
{
    struct Case {
        JSONError error;
        int code;
        const char *message;
    };
    const Case cases[] = {
        {JSONError::unsupportedType, 999, "It is an unsupported type."},
        {JSONError::indexOutOfBounds, 900, "Array Index is out of bounds."},
        {JSONError::elementTooDeep, 902,
         "Element too deep. Increase maxObjectDepth and make sure there is no reference loop."},
        {JSONError::wrongType, 901, "Couldn't merge, because the JSONs differ in type on top level."},
        {JSONError::notExist, 500, "Dictionary key does not exist."},
        {JSONError::invalidJSON, 490, "JSON is invalid."},
    };
    // Each error must round-trip: fromCode(code) gives back the same error, and userInfo is a
    // one-entry map under localizedDescription holding the message.
    for (const auto &c : cases) {
        EXPECT_EQ(c.error.code(), c.code);
        EXPECT_EQ(c.error.message(), c.message);
        EXPECT_EQ(c.error.localizedDescription(), c.message);
        EXPECT_EQ(JSONError::fromCode(c.code), c.error);
        EXPECT_EQ(c.error.userInfo(), (std::map<std::string, std::string>{{"localizedDescription", c.message}}));
        EXPECT_STREQ(JSONErrorException(c.error).what(), c.message);
    }
    // Zero, one, codes next to real ones (491 beside 490, 903 beside 902, 1000 beside 999) and a
    // negated code all map to no error.
    for (const int code : {0, 1, 491, 903, 1000, -490})
        EXPECT_EQ(JSONError::fromCode(code), std::nullopt) << code;
    EXPECT_FALSE(JSONError::domain.empty());
    // The same error built from the constant and from its Case enumerator must hash and compare
    // alike, so the set keeps one element.
    const std::unordered_set<JSONError> set{JSONError::notExist, JSONError(JSONError::Case::notExist)};
    EXPECT_EQ(set.size(), 1u);
}

// The columns give the expected ==, <, <=, >= and > of a against b, and != is checked as the
// negation of eq. A row of all false means the pair is neither equal nor ordered, as for mixed
// kinds, two different booleans and differing arrays or dictionaries.
TEST(JSONCompareTest, OperatorsByKind)
{
    struct Case {
        const char *name;
        JSON a, b;
        bool eq, lt, le, ge, gt;
    };
    // x and y hold the same array written with 1 and 1.0; z differs from x only in the inner
    // string, and t and o only in element kind.
    const JSON doc = JSON::parseData(
        R"({"x": [1, {"k": "v"}], "y": [1.0, {"k": "v"}], "z": [1, {"k": "w"}], "t": [true], "o": [1]})");
    // Converting 2^53+1 to double would round it to 2^53 and make that pair equal, so the expected
    // > shows the exact integer is kept; likewise UINT64_MAX must rank above -1. The composed,
    // decomposed and kelvin rows expect strings to be equal beyond identical bytes.
    const Case cases[] = {
        {"1 vs true", JSON(1), JSON(true), false, false, false, false, false},
        {"1 vs 1.0", JSON(1), JSON(1.0), true, false, true, true, false},
        {"2 vs 2.5", JSON(2), JSON(2.5), false, true, true, false, false},
        {"uint max vs -1", JSON(UINT64_MAX), JSON(-1), false, false, false, true, true},
        {"2^53+1 vs 2^53 double", JSON(9007199254740993), JSON(9007199254740992.0), false, false, false, true, true},
        {"video vs video", JSON("video"), JSON(std::string("video")), true, false, true, true, false},
        {"Video vs video", JSON("Video"), JSON("video"), false, true, true, false, false},
        {"composed vs decomposed", JSON("\xc3\xa9"), JSON("e\xcc\x81"), true, false, true, true, false},
        {"kelvin vs K", JSON("\xe2\x84\xaa"), JSON("K"), true, false, true, true, false},
        {"a vs b", JSON("a"), JSON("b"), false, true, true, false, false},
        {"true vs true", JSON(true), JSON(true), true, false, true, true, false},
        {"true vs false", JSON(true), JSON(false), false, false, false, false, false},
        {"arrays deep equal", doc["x"], doc["y"], true, false, true, true, false},
        {"arrays differ", doc["x"], doc["z"], false, false, false, false, false},
        {"bool element vs number element", doc["t"], doc["o"], false, false, false, false, false},
        {"dictionaries", doc["x"][1], JSON::dictionaryLiteral({{"k", "v"}}), true, false, true, true, false},
        {"dictionaries differ", doc["x"][1], JSON::dictionaryLiteral({{"k", "v"}, {"j", 1}}), false, false, false,
         false, false},
        {"notExist null vs null", doc["missing"], JSON::nullValue(), true, false, true, true, false},
        {"null vs number", JSON(), JSON(0), false, false, false, false, false},
        {"unknown vs unknown", JSON::fromObject(JSON::Unsupported{}), JSON::fromObject(JSON::Unsupported{}), false,
         false, false, false, false},
        {"string vs number", JSON("1"), JSON(1), false, false, false, false, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.a == c.b, c.eq) << c.name << " ==";
        EXPECT_EQ(c.a != c.b, !c.eq) << c.name << " !=";
        EXPECT_EQ(c.a < c.b, c.lt) << c.name << " <";
        EXPECT_EQ(c.a <= c.b, c.le) << c.name << " <=";
        EXPECT_EQ(c.a >= c.b, c.ge) << c.name << " >=";
        EXPECT_EQ(c.a > c.b, c.gt) << c.name << " >";
    }
}

// An absent key yields a value equal to no string, so a missing codec_type reads as not audio
// instead of failing.
TEST(JSONCompareTest, ProbeStyleComparisons)
{
    const JSON stream = JSON::parseData(R"({"codec_type": "audio", "avg_frame_rate": "0/0"})");
    EXPECT_TRUE(stream["codec_type"] == "audio");
    EXPECT_FALSE(stream["codec_type"] == "video");
    EXPECT_TRUE(stream["avg_frame_rate"] == "0/0");
    EXPECT_FALSE(stream["missing"] == "audio");
}
