// Parsing, classification and construction of JSON values, and the parser's
// robustness on hostile input.
#include "json/JSON.h"

#include <boost/system/system_error.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace tonvale;

namespace {

// Exercises how text and bytes become JSON values and what kind each value reports. parseData is
// the strict entry and throws boost::system::system_error on bad text, while parseText and
// fromObject on a byte buffer turn the same failures into a plain null that still exists. The
// construction tests pass native values, literals and other JSON values through fromObject and the
// constructors and check the resulting Type and error. The robustness tests push nesting to
// maxParseDepth and beyond, feed malformed UTF-8 and a 50 MiB document, and run an external
// parsing suite when its folder is present; nestedArrays builds the deep bracket text they need.
std::string nestedArrays(std::size_t depth, std::string_view core = "")
{
    // Opens depth brackets, puts core in the middle and closes as many: depth 3 with core "1"
    // gives [[[1]]], and an empty core gives depth nested empty arrays.
    return std::string(depth, '[') + std::string(core) + std::string(depth, ']');
}

} // namespace

// The numeric values behind Type are fixed, and typeFromRawValue gives nullopt for raw values
// outside the enumeration, as -1 and 7 show.
TEST(JSONType, RawValuesAreFixed)
{
    EXPECT_EQ(static_cast<int>(Type::number), 0);
    EXPECT_EQ(static_cast<int>(Type::bool_), 2);
    EXPECT_EQ(static_cast<int>(Type::unknown), 6);
    EXPECT_EQ(typeFromRawValue(4), Type::dictionary);
    EXPECT_EQ(typeFromRawValue(-1), std::nullopt);
    EXPECT_EQ(typeFromRawValue(7), std::nullopt);
}

TEST(JSONParse, TrueIsBoolButOneAndOnePointZeroAreNumbers)
{
    const JSON doc = JSON::parseData(R"({"a": true, "b": 1, "c": [1.0], "d": false})");
    EXPECT_EQ(doc.type(), Type::dictionary);
    EXPECT_EQ(doc["a"].type(), Type::bool_);
    EXPECT_EQ(doc["b"].type(), Type::number);
    EXPECT_EQ(doc["c"][0].type(), Type::number);
    EXPECT_EQ(doc["d"].type(), Type::bool_);
    // isBoolean looks at the stored content itself, so true is told apart from the numbers 1 and
    // 1.0.
    EXPECT_TRUE(JSON::isBoolean(doc["a"].content()));
    EXPECT_FALSE(JSON::isBoolean(doc["b"].content()));
    EXPECT_FALSE(JSON::isBoolean(doc["c"][0].content()));
}

TEST(JSONParse, ClassifiesEveryNodeKind)
{
    // UINT64_MAX still classifies as a number, and each element, null included, reports that it
    // exists.
    const JSON doc = JSON::parseData(R"([1, -2, 18446744073709551615, 2.5, "s", true, null, [], {}])");
    const Type expected[] = {Type::number, Type::number, Type::number, Type::number,    Type::string,
                             Type::bool_,  Type::null,   Type::array,  Type::dictionary};
    // The ASSERT keeps the indexed loop from reading past a shorter array.
    ASSERT_EQ(doc.count(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(doc[static_cast<std::int64_t>(i)].type(), expected[i]) << "element " << i;
        EXPECT_TRUE(doc[static_cast<std::int64_t>(i)].exists()) << "element " << i;
    }
}

TEST(JSONParse, InvalidTextThrowsThroughParseDataButIsPlainNullThroughParseText)
{
    // Covers text that is not JSON, a missing value, a trailing comma, single quotes, trailing
    // text after a complete value, empty input and a string holding a byte that is never valid
    // UTF-8.
    const std::string bad[] = {"not json", "{\"a\":}", "[1,]", "{'a':1}", "[1] x", "", "[\"\xff\"]"};
    for (const auto &text : bad) {
        EXPECT_THROW(JSON::parseData(text), boost::system::system_error) << text;
        // parseText swallows the failure: the result is a null with no error attached, like a
        // parsed null.
        const JSON parsed = JSON::parseText(text);
        EXPECT_EQ(parsed.type(), Type::null) << text;
        EXPECT_FALSE(parsed.error().has_value()) << text;
    }
}

TEST(JSONParse, EmptyOptionsRequireObjectOrArrayOnTop)
{
    // Without options a scalar on top is an error, and allowScalarTopLevel accepts it.
    for (const std::string text : {"1", "\"s\"", "true", "null"}) {
        EXPECT_THROW(JSON::parseData(text), boost::system::system_error) << text;
        EXPECT_NO_THROW(JSON::parseData(text, ReadingOptions::allowScalarTopLevel)) << text;
    }
    EXPECT_EQ(JSON::parseData("42", ReadingOptions::allowScalarTopLevel).intValue(), 42);
}

TEST(JSONParse, ByteBuffersParseAndSwallowFailures)
{
    const std::string good = R"({"k": "v"})";
    // fromObject parses a Bytes buffer instead of storing it, so the result is a dictionary whose
    // k reads v.
    const JSON parsed = JSON::fromObject(JSON::Bytes(reinterpret_cast<const std::byte *>(good.data()), good.size()));
    EXPECT_EQ(parsed["k"], JSON("v"));
    EXPECT_EQ(JSON::parseData(JSON::Bytes(reinterpret_cast<const std::byte *>(good.data()), good.size()))["k"],
              JSON("v"));

    const std::string bad = "{";
    // A buffer that fails to parse gives an existing null, not an exception or an unsupportedType
    // value.
    const JSON failed = JSON::fromObject(JSON::Bytes(reinterpret_cast<const std::byte *>(bad.data()), bad.size()));
    EXPECT_EQ(failed.type(), Type::null);
    EXPECT_TRUE(failed.exists());
}

TEST(JSONConstruct, LiteralsAndNativeValues)
{
    struct Case {
        const char *name;
        JSON value;
        Type type;
    };
    // Each way of building a value must give one that exists with the expected kind; nullopt and a
    // default-constructed JSON both become null.
    const Case cases[] = {
        {"string", JSON("video"), Type::string},
        {"std::string", JSON(std::string("x")), Type::string},
        {"int", JSON(480), Type::number},
        {"unsigned", JSON(480u), Type::number},
        {"double", JSON(2.5), Type::number},
        {"bool", JSON(true), Type::bool_},
        {"nullopt", JSON::fromObject(std::nullopt), Type::null},
        {"default", JSON(), Type::null},
        {"nullValue", JSON::nullValue(), Type::null},
        {"vector", JSON::fromObject(std::vector<JSON>{1, "a"}), Type::array},
        {"map", JSON::fromObject(std::map<std::string, JSON>{{"a", 1}}), Type::dictionary},
        {"pairs", JSON::fromObject(std::vector<std::pair<std::string, JSON>>{{"a", 1}}), Type::dictionary},
        {"array literal", JSON::arrayLiteral({1, 2.5, "x", true}), Type::array},
        {"boost value", JSON(boost::json::value{{"a", 1}}), Type::dictionary},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.value.type(), c.type) << c.name;
        EXPECT_TRUE(c.value.exists()) << c.name;
    }
}

TEST(JSONConstruct, UnsupportedObjectsAreUnknown)
{
    const JSON fromTag = JSON::fromObject(JSON::Unsupported{});
    // A map keyed by int is not a JSON dictionary, so it is treated like the Unsupported tag.
    const JSON fromIntKeys = JSON::fromObject(std::map<int, JSON>{{1, "a"}});
    // Such values have type unknown, carry unsupportedType, report that they do not exist and hold
    // null content.
    for (const JSON &value : {fromTag, fromIntKeys}) {
        EXPECT_EQ(value.type(), Type::unknown);
        EXPECT_EQ(value.error(), JSONError::unsupportedType);
        EXPECT_FALSE(value.exists());
        EXPECT_TRUE(value.content().is_null());
    }
    // fromRawValue gives no value at all for unsupported input, while a boost::json::value is
    // accepted.
    EXPECT_FALSE(JSON::fromRawValue(JSON::Unsupported{}).has_value());
    EXPECT_FALSE(JSON::fromRawValue(std::map<int, JSON>{}).has_value());
    ASSERT_TRUE(JSON::fromRawValue(boost::json::value(3)).has_value());
    EXPECT_EQ(JSON::fromRawValue(boost::json::value(3))->intValue(), 3);
}

TEST(JSONConstruct, FromAnotherValueKeepsContentButNotError)
{
    const JSON doc = JSON::parseData(R"({"a": [1, 2]})");
    const JSON missing = doc["zzz"];
    ASSERT_EQ(missing.error(), JSONError::notExist);
    // Wrapping a missing-key result drops its notExist error, so the new value is an ordinary null
    // that exists.
    const JSON unwrapped = JSON::fromObject(missing);
    EXPECT_EQ(unwrapped.type(), Type::null);
    EXPECT_TRUE(unwrapped.exists());

    const JSON copy = JSON::fromObject(doc["a"]);
    EXPECT_EQ(copy.type(), Type::array);
    EXPECT_EQ(copy, doc["a"]);

    // JSON values nested in native containers are unwrapped to their content.
    const JSON nested = JSON::fromObject(std::vector<JSON>{doc["a"], JSON::dictionaryLiteral({{"k", doc["a"][1]}})});
    // A braced list is a path: {0, 1} reaches element 1 of [1, 2], giving 2, and {1, "k"} reaches
    // the entry built from that same element.
    EXPECT_EQ((nested[{0, 1}].intValue()), 2);
    EXPECT_EQ((nested[{1, "k"}].intValue()), 2);
    // The raw content holds plain boost::json values, not wrapped JSON objects.
    EXPECT_EQ(nested.content().at(1).at("k"), boost::json::value(2));
}

TEST(JSONConstruct, RepeatedLiteralKeyKeepsLastValue)
{
    // With a repeated key the later value replaces the earlier one and the key counts once, so two
    // keys remain.
    const JSON dict = JSON::dictionaryLiteral({{"a", 1}, {"b", 2}, {"a", "last"}});
    EXPECT_EQ(dict.count(), 2u);
    EXPECT_EQ(dict["a"], JSON("last"));
}

TEST(JSONRobustness, DeepNestingIsRejectedNotFatal)
{
    // 100000 levels is far past the limit; the parser must refuse it with an exception, or a null
    // through parseText, rather than fail fatally.
    EXPECT_THROW(JSON::parseData(nestedArrays(100000)), boost::system::system_error);
    EXPECT_EQ(JSON::parseText(nestedArrays(100000)).type(), Type::null);
    // The limit is inclusive: exactly maxParseDepth levels parse and one more is refused.
    EXPECT_NO_THROW(JSON::parseData(nestedArrays(JSON::maxParseDepth)));
    EXPECT_THROW(JSON::parseData(nestedArrays(JSON::maxParseDepth + 1)), boost::system::system_error);
}

TEST(JSONRobustness, InvalidUtf8IsRejected)
{
    // Four malformed byte sequences, in string values and in a key, must each be refused.
    for (const std::string text :
         {"[\"\xc3\x28\"]", "[\"\xed\xa0\x80\"]", "{\"\xff\": 1}", "[\"\xf8\x88\x80\x80\x80\"]"})
        EXPECT_THROW(JSON::parseData(text), boost::system::system_error);
}

TEST(JSONRobustness, FiftyMegabyteDocument)
{
    // The array repeats one probe-like stream object until the text reaches 50 MiB (50 << 20 =
    // 52428800 bytes), then closes; a comma goes before every object but the first.
    std::string text = "[";
    const std::string stream
        = R"({"index": 0, "codec_type": "audio", "codec_name": "aac", "tags": {"language": "eng", "title": "Stereo mix for the living room"}})";
    std::size_t count = 0;
    // Reserving the target size up front avoids repeated reallocation while the text grows.
    text.reserve(50u << 20);
    while (text.size() < (50u << 20)) {
        if (count++)
            text += ',';
        text += stream;
    }
    text += ']';
    const JSON doc = JSON::parseData(text);
    // count is the number of objects appended, so the parsed array must hold exactly that many and
    // the last must still be reachable by path.
    ASSERT_EQ(doc.count(), count);
    EXPECT_EQ((doc[{static_cast<std::int64_t>(count - 1), "tags", "language"}].stringValue()), "eng");
}

TEST(JSONRobustness, MaxDepthTreesCompareSerializeMergeAndDestroy)
{
    // maxParseDepth - 1 nested dictionaries, each under key a, with [1] innermost, so the text is
    // exactly maxParseDepth levels deep.
    std::string dicts;
    for (std::size_t i = 1; i < JSON::maxParseDepth; ++i)
        dicts += R"({"a": )";
    dicts += "[1]";
    dicts += std::string(JSON::maxParseDepth - 1, '}');
    {
        // These values live in an inner scope, so the deep trees are also destroyed before the
        // array case below.
        const JSON a = JSON::parseData(dicts);
        const JSON b = JSON::parseData(dicts);
        EXPECT_EQ(a, b);
        EXPECT_NE(a.description(), "unknown");
        // castNilToNSNull selects the hand-built writer, and a budget of 100000 is far above this
        // depth, so it must write the whole tree and the text must parse back equal.
        const auto handBuilt = a.rawTextWithOptions(
            {{writingOptionsKeys::castNilToNSNull, true}, {writingOptionsKeys::maxObjextDepth, std::int64_t{100000}}});
        ASSERT_TRUE(handBuilt.has_value());
        EXPECT_EQ(JSON::parseData(*handBuilt), a);
        // Merging two identical trees recurses through every dictionary level and concatenates the
        // innermost arrays, so the path of maxParseDepth - 1 a keys ends at an array of two.
        const JSON merged = a.merged(b);
        std::vector<JSONKey> path(JSON::maxParseDepth - 1, JSONKey("a"));
        EXPECT_EQ(merged[path].count(), 2u);
    }
    // Equality must recurse through maxParseDepth arrays and notice a difference only in the
    // innermost scalar.
    const JSON arrays = JSON::parseData(nestedArrays(JSON::maxParseDepth, "1"));
    EXPECT_EQ(arrays, JSON::parseData(nestedArrays(JSON::maxParseDepth, "1")));
    EXPECT_NE(arrays, JSON::parseData(nestedArrays(JSON::maxParseDepth, "2")));
}

// Third-party parsing cases: y_ must parse, n_ must fail, i_ must not crash.
TEST(JSONTestSuite, AcceptsRejectsAndSurvives)
{
    // The cases are read from json-test-suite/test_parsing under TONVALE_TEST_SHARED_DIR.
    const std::filesystem::path folder = std::filesystem::path(TONVALE_TEST_SHARED_DIR) / "json-test-suite"
        / "test_parsing";
    if (!std::filesystem::is_directory(folder)) {
        // A user's clone has no cases beside it; continuous integration always does,
        // and says so, so that a lost folder cannot pass as a skipped test.
        if (std::getenv("TONVALE_REQUIRE_JSON_TEST_SUITE"))
            FAIL() << "No JSON test suite at " << folder << ", but TONVALE_REQUIRE_JSON_TEST_SUITE is set";
        GTEST_SKIP() << "No JSON test suite at " << folder << "; parsing cases not run";
    }

    // files is checked at the end, so a folder that exists but is empty fails.
    std::size_t files = 0;
    for (const auto &entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // Binary mode keeps each file's bytes exactly, invalid UTF-8 and carriage returns
        // included.
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        const std::string text = buffer.str();
        ++files;

        // parsed becomes false only when parseData throws system_error; any other exception
        // escapes and fails the test.
        bool parsed = true;
        try {
            // The permissive parse decides the y_ and n_ results, since the suite has documents
            // whose top level is a scalar.
            JSON::parseData(text, ReadingOptions::allowScalarTopLevel);
        } catch (const boost::system::system_error &) {
            parsed = false;
        }
        if (name.starts_with("y_")) {
            EXPECT_TRUE(parsed) << name;
            // The program's own parse (empty options) only takes an object or
            // array on top, so y_ files with a lone scalar are rejected there.
            const auto first = text.find_first_not_of(" \t\r\n");
            // The first byte after JSON whitespace decides: a text starting with [ or { must pass
            // the strict parse, and any other must fail it.
            const bool container = first != std::string::npos && (text[first] == '[' || text[first] == '{');
            bool strict = true;
            try {
                JSON::parseData(text);
            } catch (const boost::system::system_error &) {
                strict = false;
            }
            EXPECT_EQ(strict, container) << name;
        } else if (name.starts_with("n_")) {
            EXPECT_FALSE(parsed) << name;
        } else {
            (void)JSON::parseText(text).description();
        }
    }
    EXPECT_GT(files, 0u);
}
