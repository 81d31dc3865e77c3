// Serialization, merging and generic encoding of JSON values.
#include "support/CapturedOutput.h"
#include "json/JSON.h"
#include "json/JSONErrorException.h"
#include "json/JSONWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

using namespace tonvale;

namespace {

// Checks each way a JSON value becomes text and how values combine. description gives bare scalars
// and pretty containers; rawBytes and rawText use the standard serializer and fail on a
// non-container top or non-finite numbers; JSONWriter::compact writes one line and turns
// non-finite doubles into null; and the hand-built writer, reached through rawTextWithOptions with
// castNilToNSNull, has its own spacing, escaping and depth budget. The merge tests fix the rules
// for values of the same and of different kinds, and the last test round-trips values through
// value_from and value_to.
JSON nestedArraysAround(int depth, JSON core)
{
    // Each pass wraps the current value in a one-element array, so depth 2 around 1 gives [[1]]
    // and depth 0 returns core unchanged.
    for (int i = 0; i < depth; ++i)
        core = JSON::arrayLiteral({core});
    return core;
}

std::optional<std::string> handBuilt(const JSON &value)
{
    // Only castNilToNSNull is set, so the hand-built writer runs with its default depth budget.
    return value.rawTextWithOptions({{writingOptionsKeys::castNilToNSNull, true}});
}

} // namespace

TEST(JSONDescription, ScalarsAreBareText)
{
    struct Case {
        JSON value;
        const char *text;
    };
    // Strings come out unquoted and unescaped, and an unsupported value reads unknown;
    // debugDescription gives the same text for scalars.
    const Case cases[] = {
        {JSON("bare \"text\""), "bare \"text\""},
        {JSON(), "null"},
        {JSON(true), "true"},
        {JSON(false), "false"},
        {JSON(480), "480"},
        {JSON(2.5), "2.5"},
        {JSON::fromObject(JSON::Unsupported{}), "unknown"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.value.description(), c.text);
        EXPECT_EQ(c.value.debugDescription(), c.text);
    }
}

TEST(JSONDescription, ContainersArePrettyAndParseBack)
{
    const JSON doc = JSON::parseData(R"({"a": [1, 2.0, "x\ny", true, null, {}, []], "b": {"c": -5}})");
    const std::string text = doc.description();
    // A newline shows the container output is pretty-printed, not compact.
    EXPECT_NE(text.find('\n'), std::string::npos);
    const JSON back = JSON::parseData(text);
    EXPECT_EQ(back, doc);
    // 2.0 must come back as a double, not the integer 2, so the written text must still mark it as
    // one.
    EXPECT_TRUE((back[{"a", 1}].content().is_double()));
}

TEST(JSONRawBytes, StandardSerializer)
{
    const JSON doc = JSON::parseData(R"({"a":[1,"s"]})");
    // Compact output has no spaces and keeps keys in parsed order.
    EXPECT_EQ(doc.rawBytes(), R"({"a":[1,"s"]})");
    EXPECT_EQ(JSON::parseData(doc.rawBytes(WritingOptions::prettyPrinted)), doc);

    // A scalar or null on top, a NaN in an array and an infinity in a dictionary must each throw
    // JSONErrorException carrying invalidJSON; reaching ADD_FAILURE means nothing was thrown.
    for (const JSON &rejected : {JSON("s"), JSON(1), JSON(), JSON::arrayLiteral({JSON(std::nan(""))}),
                                 JSON::dictionaryLiteral({{"i", JSON(INFINITY)}})}) {
        try {
            (void)rejected.rawBytes();
            ADD_FAILURE() << "rawBytes accepted " << rejected.description();
        } catch (const JSONErrorException &error) {
            EXPECT_EQ(error.error(), JSONError::invalidJSON);
        }
    }
}

TEST(JSONRawText, EncodingsAndFailures)
{
    const JSON doc = JSON::arrayLiteral({"caf\xc3\xa9"});
    // UTF-8 bytes pass through unescaped, and ASCII output cannot hold them, so it yields nullopt
    // instead of escaping.
    EXPECT_EQ(doc.rawText(TextEncoding::utf8, WritingOptions::none), "[\"caf\xc3\xa9\"]");
    EXPECT_EQ(doc.rawText(TextEncoding::ascii, WritingOptions::none), std::nullopt);
    // Latin-1 reads each byte as one character.
    EXPECT_EQ(doc.rawText(TextEncoding::latin1, WritingOptions::none), "[\"caf\xc3\x83\xc2\xa9\"]");
    // Where rawBytes throws, rawText returns nullopt.
    EXPECT_EQ(JSON::arrayLiteral({JSON(std::nan(""))}).rawText(), std::nullopt);

    // The capture sits in an optional so reset() can end it right after the call, before the
    // expectations run.
    std::optional<test::CapturedOutput> diagnostics(std::in_place);
    // A depth budget of 0 makes the write fail, and the failure is printed as one diagnostic line
    // with the invalidJSON message.
    const auto text = doc.rawTextWithOptions({{writingOptionsKeys::maxObjextDepth, std::int64_t{0}}});
    EXPECT_EQ(diagnostics->bytes(), "Could not serialize object to JSON because: JSON is invalid.\n");
    diagnostics.reset();
    EXPECT_EQ(text, std::nullopt);

    // Options of the wrong type count as absent: defaults apply.
    EXPECT_EQ(doc.rawTextWithOptions({{writingOptionsKeys::maxObjextDepth, true},
                                      {writingOptionsKeys::encoding, std::int64_t{3}},
                                      {writingOptionsKeys::jsonSerialization, WritingOptions::none}}),
              "[\"caf\xc3\xa9\"]");
    // With a correctly typed encoding the option does apply, and ASCII again cannot hold the text.
    EXPECT_EQ(doc.rawTextWithOptions({{writingOptionsKeys::encoding, TextEncoding::ascii}}), std::nullopt);
}

TEST(JSONCompact, OneLineWithShortDoublesAndNullForNonFinite)
{
    struct Case {
        const char *what;
        JSON value;
        const char *text;
    };
    const Case cases[] = {
        {"doubles in their shortest exact form", JSON::arrayLiteral({2.5, 0.5625, 1.0, -0.0, 1e300}),
         "[2.5,0.5625,1,-0,1e+300]"},
        {"non-finite doubles", JSON::arrayLiteral({JSON(std::nan("")), JSON(INFINITY)}), "[null,null]"},
        {"integers, booleans, null", JSON::arrayLiteral({480, -3, true, false, JSON()}), "[480,-3,true,false,null]"},
        {"keys in order, nested, no spaces",
         JSON::dictionaryLiteral({{"b", JSON::dictionaryLiteral({{"c", JSON::arrayLiteral({})}})}, {"a", "x"}}),
         R"({"b":{"c":[]},"a":"x"})"},
        {"escaped strings and keys", JSON::dictionaryLiteral({{"k\"\n", "a\\b\x01"}}), R"({"k\"\n":"a\\b\u0001"})"},
        {"a bare scalar", JSON("t"), R"("t")"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = JSONWriter::compact(c.value.content());
        EXPECT_EQ(text, c.text);
        // Whatever the value, the result is a single line.
        EXPECT_EQ(text.find('\n'), std::string::npos);
    }
}

TEST(JSONHandBuilt, CompactPiecesWithOneSpaceAfterColon)
{
    // One space follows each colon and none follows the comma, while quotes and backslashes in
    // values are escaped.
    const JSON doc = JSON::dictionaryLiteral({{"s", "a\"b\\c"}, {"n", 7}});
    const auto text = handBuilt(doc);
    ASSERT_TRUE(text.has_value());
    // Storage order is insertion order for these small dictionaries.
    EXPECT_EQ(*text, R"({"s": "a\"b\\c","n": 7})");
    // Arrays get no spaces at all, and null and an empty array are written literally.
    EXPECT_EQ(handBuilt(JSON::arrayLiteral({1, "x", true, JSON(), JSON::arrayLiteral({})})), R"([1,"x",true,null,[]])");
}

TEST(JSONHandBuilt, OutputParsesBackWithControlCharacters)
{
    // The string holds each character JSON has a short escape for, plus a raw 0x01 byte, and must
    // survive as key, as value and as array element.
    const std::string awkward = "q\"b\\s/n\nt\tr\rb\bf\f\x01"
                                "end";
    const JSON doc = JSON::dictionaryLiteral({{awkward, awkward}, {"list", JSON::arrayLiteral({awkward})}});
    const auto text = handBuilt(doc);
    ASSERT_TRUE(text.has_value());
    const JSON back = JSON::parseData(*text);
    EXPECT_EQ(back, doc);
    // Looking up by the original key shows the key itself was escaped and read back unchanged.
    EXPECT_EQ(back[awkward].stringValue(), awkward);
}

TEST(JSONHandBuilt, EveryControlByteIsEscapedAndParsesBack)
{
    // Each byte a JSON string may not hold raw, plus DEL, quotes, backslashes and
    // text beyond ASCII, as keys and as values.
    std::vector<std::string> texts;
    // One text per control byte from 0x00 to 0x1f, each between a and b: 32 texts, and 35 with the
    // three below.
    for (int byte = 0x00; byte <= 0x1f; ++byte)
        texts.push_back(std::string("a") + char(byte) + "b");
    texts.push_back("a\x7f"
                    "b");
    texts.push_back("\"quoted\" \\back\\slash\\");
    texts.push_back("Gr\u00fc\u00dfe \u2603 \U0001d11e caf\u00e9");
    for (const std::string &text : texts) {
        SCOPED_TRACE(testing::PrintToString(text));
        const JSON doc = JSON::dictionaryLiteral({{text, text}, {"list", JSON::arrayLiteral({text})}});
        const auto written = handBuilt(doc);
        ASSERT_TRUE(written.has_value());
        // Every output byte must be at least 0x20; the cast to unsigned char lets UTF-8 bytes of
        // 0x80 and up pass, and DEL (0x7f) may stay raw because JSON does not require escaping it.
        for (const char c : *written)
            EXPECT_GE(static_cast<unsigned char>(c), 0x20)
                << "raw control byte in " << testing::PrintToString(*written);
        const JSON back = JSON::parseData(*written);
        EXPECT_EQ(back, doc);
        EXPECT_EQ(back[text].stringValue(), text);
    }
}

TEST(JSONHandBuilt, DepthBudget)
{
    std::optional<test::CapturedOutput> diagnostics(std::in_place);
    // The default budget refuses ten levels of arrays around a number, printing nothing, yet
    // accepts nine.
    EXPECT_EQ(handBuilt(nestedArraysAround(10, JSON(1))), std::nullopt);
    EXPECT_EQ(diagnostics->bytes(), "");
    diagnostics.reset();
    EXPECT_EQ(handBuilt(nestedArraysAround(9, JSON(1))), "[[[[[[[[[1]]]]]]]]]");

    // Raising maxObjextDepth to 13 lets twelve levels through.
    const auto deep = nestedArraysAround(12, JSON(1));
    EXPECT_TRUE(deep.rawTextWithOptions({{writingOptionsKeys::castNilToNSNull, true},
                                         {writingOptionsKeys::maxObjextDepth, std::int64_t{13}}})
                    .has_value());
    // The standard serializer has no depth limit of its own.
    EXPECT_TRUE(deep.rawText().has_value());
}

TEST(JSONMerge, Rules)
{
    JSON dict = JSON::parseData(R"({"a": {"x": 1}})");
    // before is a copy, used to show that a failed merge and a call to merged both leave dict
    // unchanged.
    const JSON before = dict;
    try {
        // A string merged into a dictionary is a kind mismatch at top level and throws wrongType,
        // code 901.
        dict.merge(JSON("s"));
        ADD_FAILURE() << "merge of different kinds did not throw";
    } catch (const JSONErrorException &error) {
        EXPECT_EQ(error.error(), JSONError::wrongType);
        EXPECT_EQ(error.error().code(), 901);
    }
    EXPECT_EQ(dict, before);
    // merged follows the same rule: a dictionary and an array do not merge.
    EXPECT_THROW((void)dict.merged(JSON::arrayLiteral({})), JSONErrorException);

    // Dictionaries merge key by key and recursively: a gains y beside x, and b is added.
    const JSON merged = dict.merged(JSON::parseData(R"({"a": {"y": 2}, "b": [3]})"));
    EXPECT_EQ(merged, JSON::parseData(R"({"a": {"x": 1, "y": 2}, "b": [3]})"));
    EXPECT_EQ(dict, before);

    // Arrays concatenate, while numbers and strings are replaced by the argument.
    EXPECT_EQ(JSON::arrayLiteral({1}).merged(JSON::arrayLiteral({2})), JSON::arrayLiteral({1, 2}));
    EXPECT_EQ(JSON(1).merged(JSON(2.5)), JSON(2.5));
    EXPECT_EQ(JSON("a").merged(JSON("b")), JSON("b"));

    // Below the top level a kind mismatch does not throw: the argument's value replaces the old
    // one, as k and d.e show, while l still concatenates.
    const JSON nested = JSON::parseData(R"({"k": "text", "l": [1], "d": {"e": 1}})")
                            .merged(JSON::parseData(R"({"k": {"now": "dict"}, "l": [2], "d": {"e": [5]}})"));
    EXPECT_EQ(nested, JSON::parseData(R"({"k": {"now": "dict"}, "l": [1, 2], "d": {"e": [5]}})"));

    JSON self = JSON::parseData(R"({"l": [1, 2]})");
    // Merging a value into itself appends its own array once, giving [1, 2, 1, 2].
    self.merge(self);
    EXPECT_EQ(self, JSON::parseData(R"({"l": [1, 2, 1, 2]})"));
}

TEST(JSONGenericEncoding, RoundTripsThroughBoostConversion)
{
    const JSON doc = JSON::parseData(R"({"a": [1, 2.5, "s", true, null, {"u": 18446744073709551615}]})");
    // value_from yields exactly the stored content, unsigned maximum included, and value_to
    // rebuilds an equal JSON.
    const boost::json::value encoded = boost::json::value_from(doc);
    EXPECT_EQ(encoded, doc.content());
    EXPECT_EQ(boost::json::value_to<JSON>(encoded), doc);

    // An unsupported value encodes as null, and decoding null gives a null that exists, not a
    // missing value.
    EXPECT_TRUE(boost::json::value_from(JSON::fromObject(JSON::Unsupported{})).is_null());
    const JSON decodedNull = boost::json::value_to<JSON>(boost::json::value());
    EXPECT_EQ(decodedNull.type(), Type::null);
    EXPECT_TRUE(decodedNull.exists());
    EXPECT_EQ(boost::json::value_to<JSON>(boost::json::value(true)).type(), Type::bool_);
    // value_to also converts each element of a container of JSON.
    EXPECT_EQ(boost::json::value_to<std::vector<JSON>>(boost::json::value{1, "x"})[1], JSON("x"));
}
