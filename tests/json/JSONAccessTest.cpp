// Subscripts, typed accessors, assignment, iteration and the copy-on-write
// storage of JSON values.
#include "json/JSON.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tonvale;

namespace {

const JSON &report()
{
    // Parsed once into a static, so every call returns the same object. The storage tests compare
    // node addresses against it and rely on that.
    static const JSON doc = JSON::parseData(R"({
        "streams": [
            {"index": 0, "codec_type": "video", "width": 1920},
            {"index": 1, "codec_type": "audio", "tags": {"language": "eng"}, "extra": null}
        ],
        "format": {"duration": "480", "size": "N/A"},
        "empty": {}
    })");
    return doc;
}

} // namespace

// A path keeps the error of its first failing step. {"nope", 3, "x"} stays notExist, although
// indexing the null it gives would otherwise be wrongType.
TEST(JSONSubscript, ErrorsFollowTheFirstFailure)
{
    struct Case {
        const char *name;
        JSON result;
        std::optional<JSONError> error;
        // Every failed subscript and a stored null have the same null type, so only error() and
        // exists() tell them apart.
        Type type;
    };
    const JSON &doc = report();
    const Case cases[] = {
        {"present key", doc["format"], std::nullopt, Type::dictionary},
        {"path", doc[{"streams", 1, "tags", "language"}], std::nullopt, Type::string},
        {"missing key", doc["nope"], JSONError::notExist, Type::null},
        {"key on empty dictionary", doc["empty"]["x"], JSONError::notExist, Type::null},
        {"key on array", doc["streams"]["x"], JSONError::wrongType, Type::null},
        {"index on dictionary", doc[0], JSONError::wrongType, Type::null},
        {"index on string", doc[{"format", "size", 0}], JSONError::wrongType, Type::null},
        {"index -1", doc["streams"][-1], JSONError::indexOutOfBounds, Type::null},
        {"index == count", doc["streams"][2], JSONError::indexOutOfBounds, Type::null},
        {"missing then index then key", doc[{"nope", 3, "x"}], JSONError::notExist, Type::null},
        {"out of bounds then key", doc[{"streams", 9, "x"}], JSONError::indexOutOfBounds, Type::null},
        {"wrong type carried on", doc[{"streams", "x", "y", 0}], JSONError::wrongType, Type::null},
        {"stored null", doc[{"streams", 1, "extra"}], std::nullopt, Type::null},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.result.error(), c.error) << c.name;
        // exists() is exactly the absence of an error, in every case above.
        EXPECT_EQ(c.result.exists(), !c.error.has_value()) << c.name;
        EXPECT_EQ(c.result.type(), c.type) << c.name;
    }
    // An empty path returns the receiver's own content node, not a copy.
    EXPECT_EQ(&doc[std::vector<JSONKey>{}].content(), &doc.content());
}

TEST(JSONSubscript, MissingValueReadsAsDefaults)
{
    const JSON missing = report()[{"nope", 0, "x"}];
    // A failed path reads as defaults through the plain accessors and as nullopt through the
    // optional ones. Its count is 0.
    EXPECT_FALSE(missing.exists());
    EXPECT_EQ(missing.stringValue(), "");
    EXPECT_EQ(missing.intValue(), 0);
    EXPECT_EQ(missing.doubleValue(), 0.0);
    EXPECT_FALSE(missing.boolValue());
    EXPECT_EQ(missing.int_(), std::nullopt);
    EXPECT_EQ(missing.count(), 0u);
    EXPECT_TRUE(missing.isEmpty());

    const JSON storedNull = report()[{"streams", 1, "extra"}];
    // A stored null exists and answers null(); a number does not.
    EXPECT_TRUE(storedNull.exists());
    EXPECT_EQ(storedNull.stringValue(), "");
    EXPECT_TRUE(storedNull.null().has_value());
    EXPECT_FALSE(JSON(1).null().has_value());
}

TEST(JSONAccessor, LenientAndOptionalForms)
{
    struct Case {
        const char *name;
        JSON value;
        std::string stringValue;
        bool boolValue;
        std::int64_t intValue;
        double doubleValue;
        std::optional<std::int64_t> int_;
        std::optional<std::string> string;
    };
    // The plain *Value forms convert across kinds, while the optional forms answer only for their
    // own kind. "480" gives intValue 480 but int_ nullopt, 2.9 gives int_ 2, and −2.9 gives −2,
    // toward zero. "-2.75e1" reads as −27.5, whose intValue is −27. Among these cases, text is
    // true only for "YES", "t" and "1", and "12abc" is not read as a number at all.
    const Case cases[] = {
        {"digits string", JSON("480"), "480", false, 480, 480.0, std::nullopt, "480"},
        {"decimal string", JSON("-2.75e1"), "-2.75e1", false, -27, -27.5, std::nullopt, "-2.75e1"},
        {"plus sign", JSON("+7"), "+7", false, 7, 7.0, std::nullopt, "+7"},
        {"N/A", JSON("N/A"), "N/A", false, 0, 0.0, std::nullopt, "N/A"},
        {"trailing letters", JSON("12abc"), "12abc", false, 0, 0.0, std::nullopt, "12abc"},
        {"YES", JSON("YES"), "YES", true, 0, 0.0, std::nullopt, "YES"},
        {"t", JSON("t"), "t", true, 0, 0.0, std::nullopt, "t"},
        {"1 text", JSON("1"), "1", true, 1, 1.0, std::nullopt, "1"},
        {"no", JSON("no"), "no", false, 0, 0.0, std::nullopt, "no"},
        {"0 text", JSON("0"), "0", false, 0, 0.0, std::nullopt, "0"},
        {"empty text", JSON(""), "", false, 0, 0.0, std::nullopt, ""},
        {"0.5", JSON(0.5), "0.5", true, 0, 0.5, 0, std::nullopt},
        {"2.9", JSON(2.9), "2.9", true, 2, 2.9, 2, std::nullopt},
        {"-2.9", JSON(-2.9), "-2.9", true, -2, -2.9, -2, std::nullopt},
        {"whole double", JSON(480.0), "480", true, 480, 480.0, 480, std::nullopt},
        {"negative int", JSON(-12), "-12", true, -12, -12.0, -12, std::nullopt},
        {"zero", JSON(0), "0", false, 0, 0.0, 0, std::nullopt},
        {"true", JSON(true), "true", true, 1, 1.0, 1, std::nullopt},
        {"false", JSON(false), "false", false, 0, 0.0, 0, std::nullopt},
        {"dictionary", JSON::dictionaryLiteral({{"a", 1}}), "", false, 0, 0.0, std::nullopt, std::nullopt},
        {"array", JSON::arrayLiteral({1}), "", false, 0, 0.0, std::nullopt, std::nullopt},
        {"null", JSON(), "", false, 0, 0.0, std::nullopt, std::nullopt},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.value.stringValue(), c.stringValue) << c.name;
        EXPECT_EQ(c.value.boolValue(), c.boolValue) << c.name;
        EXPECT_EQ(c.value.intValue(), c.intValue) << c.name;
        EXPECT_DOUBLE_EQ(c.value.doubleValue(), c.doubleValue) << c.name;
        EXPECT_EQ(c.value.int_(), c.int_) << c.name;
        EXPECT_EQ(c.value.string(), c.string) << c.name;
    }
}

TEST(JSONAccessor, NumberObjects)
{
    // A boolean's number() is a plain int64 1, which isBoolean no longer recognises.
    const auto trueNumber = JSON(true).number();
    ASSERT_TRUE(trueNumber.has_value());
    EXPECT_TRUE(trueNumber->is_int64());
    EXPECT_EQ(trueNumber->get_int64(), 1);
    EXPECT_FALSE(JSON::isBoolean(*trueNumber));

    EXPECT_FALSE(JSON("5").number().has_value());
    // numberValue parses text and falls back: "5" gives 5, "N/A" gives int 0, and a dictionary
    // gives double 0.0.
    EXPECT_EQ(JSON("5").numberValue(), boost::json::value(5));
    EXPECT_EQ(JSON("N/A").numberValue(), boost::json::value(0));
    EXPECT_TRUE(JSON::dictionaryLiteral({}).numberValue().is_double());
    EXPECT_EQ(JSON::dictionaryLiteral({}).numberValue().get_double(), 0.0);
    // One past INT64_MAX no longer fits in int64, so the parsed digits come back as a double.
    EXPECT_EQ(JSON("9223372036854775808").numberValue().kind(), boost::json::kind::double_);
}

TEST(JSONAccessor, NumericFamilyConvertsPlainly)
{
    const JSON big(300);
    // 300 − 256 = 44: the value is truncated rather than range-checked, as uInt8 returning 44
    // instead of nullopt also shows.
    EXPECT_EQ(big.int8Value(), static_cast<std::int8_t>(44)); // reduced to 8 bits
    EXPECT_EQ(big.uInt8(), std::optional<std::uint8_t>(44));
    EXPECT_EQ(JSON(-1).uInt16Value(), 0xffff);
    EXPECT_EQ(JSON(-1).uInt64Value(), UINT64_MAX);
    EXPECT_EQ(JSON(UINT64_MAX).uInt64(), UINT64_MAX);
    // Doubles drop their fraction. 1e300 and −1e300 saturate at the int64 limits, and NaN reads as
    // 0.
    EXPECT_EQ(JSON(70000.9).int32Value(), 70000);
    EXPECT_EQ(JSON(1e300).int64Value(), INT64_MAX);
    EXPECT_EQ(JSON(-1e300).int64Value(), INT64_MIN);
    EXPECT_EQ(JSON(std::nan("")).intValue(), 0);
    EXPECT_FLOAT_EQ(JSON("1.5").floatValue(), 1.5f);
    // float_ is nullopt for text, even where floatValue parses it.
    EXPECT_EQ(JSON("1.5").float_(), std::nullopt);
    EXPECT_EQ(JSON(true).uInt32(), 1u);
    EXPECT_EQ(JSON(2.5).double_(), 2.5);
}

TEST(JSONAccessor, Containers)
{
    const JSON dict = report()["format"];
    EXPECT_TRUE(dict.arrayValue().empty());
    EXPECT_EQ(dict.array(), std::nullopt);
    EXPECT_EQ(dict.arrayObject(), nullptr);
    ASSERT_NE(dict.dictionaryObject(), nullptr);
    // The pointer goes into the stored object itself, not into a copy.
    EXPECT_EQ(dict.dictionaryObject(), &dict.content().get_object());
    const auto entries = dict.dictionaryValue();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries.at("duration"), JSON("480"));

    const JSON streams = report()["streams"];
    const auto elements = streams.array();
    ASSERT_TRUE(elements.has_value());
    ASSERT_EQ(elements->size(), 2u);
    EXPECT_EQ((*elements)[1]["codec_type"], JSON("audio"));
    // Each container kind's accessors give empty or null on the other kind.
    EXPECT_TRUE(streams.dictionaryValue().empty());
    EXPECT_EQ(streams.dictionaryObject(), nullptr);
    EXPECT_EQ(streams.arrayObject()->size(), 2u);
}

TEST(JSONAccessor, Url)
{
    // Spaces are percent-encoded, while an existing escape and URL punctuation pass through
    // unchanged. Empty text and non-strings give nullopt.
    EXPECT_EQ(JSON("file name.mkv").url(), "file%20name.mkv");
    EXPECT_EQ(JSON("already%20escaped").url(), "already%20escaped");
    EXPECT_EQ(JSON("http://h/a?b=c").url(), "http://h/a?b=c");
    EXPECT_EQ(JSON("").url(), std::nullopt);
    EXPECT_EQ(JSON(1).url(), std::nullopt);
    JSON value;
    value.setUrl(JSON("a b").url());
    EXPECT_EQ(value, JSON("a%20b"));
    // Setting nullopt stores null rather than leaving the old text.
    value.setUrl(std::nullopt);
    EXPECT_EQ(value.type(), Type::null);
}

TEST(JSONAssign, SettersReclassifyAndClearError)
{
    JSON value = report()["nope"];
    ASSERT_FALSE(value.exists());
    // Any setter on a failed lookup clears its error, so the value exists afterwards.
    value.setStringValue("x");
    EXPECT_EQ(value.type(), Type::string);
    EXPECT_TRUE(value.exists());
    value.setString(std::nullopt);
    EXPECT_EQ(value.type(), Type::null);
    // The setter reclassifies by what it stores: a boolean given to setNumber gives type bool_.
    value.setNumber(boost::json::value(true));
    EXPECT_EQ(value.type(), Type::bool_);
    value.setInt8(std::int8_t{-3});
    EXPECT_EQ(value.type(), Type::number);
    EXPECT_EQ(value.intValue(), -3);
    value.setFloatValue(1.5f);
    EXPECT_EQ(value.double_(), 1.5);
    value.setBool_(std::nullopt);
    EXPECT_EQ(value.type(), Type::null);
    value.setArrayObject(boost::json::array{1, 2});
    EXPECT_EQ(value.count(), 2u);
    value.setDictionaryObject(std::nullopt);
    EXPECT_EQ(value.type(), Type::null);
    value.setUInt64Value(UINT64_MAX);
    EXPECT_EQ(value.uInt64(), UINT64_MAX);
    value.setNull();
    EXPECT_TRUE(value.null().has_value());
}

TEST(JSONAssign, PathAssignmentRules)
{
    JSON doc = JSON::parseData(R"({"a": {"b": [1, 2]}, "n": 5})");

    doc.set("k", "added");
    EXPECT_EQ(doc["k"], JSON("added"));

    doc.set({"a", "b", 1}, 20);
    EXPECT_EQ((doc[{"a", "b", 1}].intValue()), 20);

    // An array index must already exist: setting index 2 on two elements does not append.
    doc.set({"a", "b", 2}, 30); // out of bounds: nothing
    EXPECT_EQ((doc[{"a", "b"}].count()), 2u);

    const JSON before = doc;
    doc.set({"missing", "b"}, 1); // no intermediate container
    doc.set({"n", "x"}, 1);       // a number is no container
    doc.set(std::vector<JSONKey>{}, 1);
    // A missing intermediate, a scalar intermediate and an empty path each leave the document
    // equal to its earlier copy.
    EXPECT_EQ(doc, before);
    EXPECT_FALSE(doc["missing"].exists());

    // Assigning a failed lookup stores an explicit null, so the key exists afterwards.
    doc.set("failed", doc["nothing here"]); // stores the null marker
    EXPECT_TRUE(doc["failed"].exists());
    EXPECT_EQ(doc["failed"].type(), Type::null);

    // The right side is read from doc before set changes it, and n then holds a's subtree.
    doc.set("n", doc["a"]); // value read from the receiver itself
    EXPECT_EQ((doc[{"n", "b", 0}].intValue()), 1);

    JSON array = JSON::arrayLiteral({1, 2, 3});
    // A negative index, or a key on an array, changes nothing.
    array.set(-1, 9);
    array.set("k", 9);
    EXPECT_EQ(array, JSON::arrayLiteral({1, 2, 3}));
    array.set(0, JSON::dictionaryLiteral({{"z", true}}));
    EXPECT_EQ((array[{0, "z"}]), JSON(true));

    JSON scalar("s");
    // A key on a scalar changes nothing, because scalars hold no members.
    scalar.set("k", 1);
    EXPECT_EQ(scalar, JSON("s"));
}

TEST(JSONIterate, WalksPairs)
{
    std::vector<std::string> keys;
    for (const auto &[key, value] : JSON::arrayLiteral({"a", "b", "c"}))
        keys.push_back(key);
    // Array elements come with their position as decimal text for the key.
    EXPECT_EQ(keys, (std::vector<std::string>{"0", "1", "2"}));

    int pairs = 0;
    for (const auto &pair : JSON("text")) {
        (void)pair;
        ++pairs;
    }
    // A scalar yields no pairs.
    EXPECT_EQ(pairs, 0);

    std::map<std::string, std::int64_t> entries;
    for (const auto &[key, value] : JSON::dictionaryLiteral({{"x", 1}, {"y", 2}}))
        entries[key] = value.intValue();
    EXPECT_EQ(entries, (std::map<std::string, std::int64_t>{{"x", 1}, {"y", 2}}));
}

TEST(JSONIterate, IndexCases)
{
    const JSON array = JSON::arrayLiteral({10, 20});
    EXPECT_EQ(array.startIndex(), JSON::Index::array(0));
    EXPECT_EQ(array.endIndex(), JSON::Index::array(2));
    // index(i) steps to the next position, and endIndex is one past the last element.
    EXPECT_EQ(array.index(array.startIndex()), JSON::Index::array(1));
    EXPECT_TRUE(JSON::Index::array(0) < JSON::Index::array(1));
    // An array index and the null index are unordered both ways, and they are unequal.
    EXPECT_FALSE(JSON::Index::array(0) < JSON::Index::null());
    EXPECT_FALSE(JSON::Index::null() < JSON::Index::array(0));
    EXPECT_NE(JSON::Index::null(), JSON::Index::array(0));
    EXPECT_EQ(array[JSON::Index::array(1)].second.intValue(), 20);

    const JSON dict = JSON::dictionaryLiteral({{"only", 1}});
    // With one entry, a single step from the start reaches the end.
    EXPECT_EQ(dict.index(dict.startIndex()), dict.endIndex());
    EXPECT_TRUE(dict.startIndex() < dict.endIndex());
    EXPECT_EQ(dict[dict.startIndex()].first, "only");

    const JSON scalar(5);
    EXPECT_EQ(scalar.startIndex(), JSON::Index::null());
    EXPECT_EQ(scalar.endIndex(), JSON::Index::null());
    // Subscripting a scalar at the null index gives an empty key and a null value.
    const auto atNull = scalar[JSON::Index::null()];
    EXPECT_EQ(atNull.first, "");
    EXPECT_EQ(atNull.second.type(), Type::null);
}

TEST(JSONStorage, ReadingSharesNodes)
{
    const JSON doc = report();
    // Copying and subscripting share nodes, so the addresses match those inside the static report.
    EXPECT_EQ(&doc.content(), &report().content());
    const JSON language = doc[{"streams", 1, "tags", "language"}];
    EXPECT_EQ(&language.content(), &report().content().at("streams").at(1).at("tags").at("language"));
    const JSON element = (*doc["streams"].array())[0];
    EXPECT_EQ(&element.content(), &report().content().at("streams").at(0));
}

TEST(JSONStorage, MutatingCopiesLeavesOriginalUntouched)
{
    const JSON original = JSON::parseData(R"({"a": {"x": 1}, "list": [1]})");
    const std::string before = original.description();

    // Copy-on-write: each change below goes to fresh nodes, so original's description is unchanged
    // afterwards.
    JSON copy = original;
    copy.set({"a", "x"}, 2);
    JSON member = original["a"];
    member.set("x", 3);
    member.setIntValue(4);
    JSON list = original["list"];
    // merge on an array appends, so list holds two elements while original's list keeps one.
    list.merge(JSON::arrayLiteral({2}));

    EXPECT_EQ(original.description(), before);
    EXPECT_EQ((copy[{"a", "x"}].intValue()), 2);
    EXPECT_EQ(list.count(), 2u);
}

TEST(JSONStorage, UnsharedValuesMutateInPlace)
{
    JSON doc = JSON::parseData(R"({"a": [1, 2, 3]})");
    const auto *root = &doc.content();
    doc.set({"a", 0}, 5);
    // An unshared value changes in place, and its root node keeps the same address.
    EXPECT_EQ(&doc.content(), root);

    // Once the root is gone, a member read from it owns its tree alone.
    JSON member = JSON::parseData(R"({"a": [1, 2, 3]})")["a"];
    // The parsed root was a temporary destroyed at the end of the statement above. member is now
    // the sole owner, so set(1, 7) keeps its node.
    const auto *node = &member.content();
    member.set(1, 7);
    EXPECT_EQ(&member.content(), node);
    EXPECT_EQ(member[1].intValue(), 7);
}
