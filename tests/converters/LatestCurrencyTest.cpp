/*
 * Tests LatestCurrency in its two forms: decode() reads the service's JSON body, while
 * encodePropertyList() and decodePropertyList() write and read a binary property list used as a
 * cache. A JSON fixture and a hand-built reply hold the same nine values, so decoding the one must
 * equal the other. The parameterised suites remove, retype or corrupt one member at a time and
 * require the whole decode to fail. The cached form is read back with libplist directly, through
 * small helpers that parse, list keys and read typed values, and broken caches are made by editing
 * the parsed tree and serialising it again.
 */
#include "converters/LatestCurrency.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <plist/plist.h>

#include <cstdlib>
#include <limits>
#include <memory>
#include <set>
#include <string>

namespace {

using Keys = LatestCurrency::CodingKeys;
using Json = nlohmann::json;

// Mirrors sampleReply() member for member; USD is written as the integer 1 here while the reply
// holds 1.0, so a match also shows that an integer is accepted as a rate.
Json sampleJson()
{
    return Json::parse(R"({
        "result": "success",
        "documentation": "https://www.exchangerate-api.com/docs",
        "terms_of_use": "https://www.exchangerate-api.com/terms",
        "time_last_update_unix": 1700006401,
        "time_last_update_utc": "Wed, 15 Nov 2023 00:00:01 +0000",
        "time_next_update_unix": 1700092801,
        "time_next_update_utc": "Thu, 16 Nov 2023 00:00:01 +0000",
        "base_code": "USD",
        "conversion_rates": {"USD": 1, "EUR": 0.9201, "JPY": 150.6512, "GBP": 0.8043}
    })");
}

LatestCurrency sampleReply()
{
    LatestCurrency reply;
    reply.result = "success";
    reply.documentation = "https://www.exchangerate-api.com/docs";
    reply.termsOfUse = "https://www.exchangerate-api.com/terms";
    reply.timeLastUpdateUnix = 1700006401;
    reply.timeLastUpdateUTC = "Wed, 15 Nov 2023 00:00:01 +0000";
    reply.timeNextUpdateUnix = 1700092801;
    reply.timeNextUpdateUTC = "Thu, 16 Nov 2023 00:00:01 +0000";
    reply.baseCode = "USD";
    reply.conversionRates = {{"USD", 1.0}, {"EUR", 0.9201}, {"JPY", 150.6512}, {"GBP", 0.8043}};
    return reply;
}

TEST(LatestCurrencyKeys, AreTheNineServiceNamesInDeclarationOrder)
{
    const char* expected[] = {"result",
                              "documentation",
                              "terms_of_use",
                              "time_last_update_unix",
                              "time_last_update_utc",
                              "time_next_update_unix",
                              "time_next_update_utc",
                              "base_code",
                              "conversion_rates"};
    // Each key must map to its service spelling and back again, in the order allCodingKeys()
    // returns them.
    const auto& keys = LatestCurrency::allCodingKeys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(LatestCurrency::stringValue(keys[i]), expected[i]);
        EXPECT_EQ(LatestCurrency::codingKey(expected[i]), keys[i]);
    }
    // The lookup is exact: neither the member's camelCase spelling nor a different letter case
    // finds a key.
    EXPECT_FALSE(LatestCurrency::codingKey("conversionRates"));
    EXPECT_FALSE(LatestCurrency::codingKey("RESULT"));
}

TEST(LatestCurrencyDecoding, TakesEveryMember)
{
    // decode takes the body as text, so the fixture is serialised with dump() first; on failure
    // the error text is printed with the assertion.
    const auto decoded = LatestCurrency::decode(sampleJson().dump());
    ASSERT_TRUE(decoded) << decoded.error();
    EXPECT_EQ(decoded.value(), sampleReply());
}

TEST(LatestCurrencyDecoding, IgnoresMembersBeyondTheNine)
{
    Json json = sampleJson();
    // Extra members are skipped without being inspected, even when they hold a string where a rate
    // would be a number, or a null.
    json["provider"] = "https://www.exchangerate-api.com";
    json["rates"] = {{"EUR", "not a number"}};
    json["time_eol_unix"] = nullptr;
    const auto decoded = LatestCurrency::decode(json.dump());
    ASSERT_TRUE(decoded) << decoded.error();
    EXPECT_EQ(decoded.value(), sampleReply());
}

class LatestCurrencyMissingKey : public testing::TestWithParam<Keys> {};

TEST_P(LatestCurrencyMissingKey, FailsTheWholeReply)
{
    Json json = sampleJson();
    // Removes the member named by the parameter, so each of the nine keys is left out once.
    json.erase(std::string(LatestCurrency::stringValue(GetParam())));
    const auto decoded = LatestCurrency::decode(json.dump());
    ASSERT_FALSE(decoded);
    // The error text must name the missing member, for example contain "base_code" when that key
    // was removed.
    EXPECT_NE(decoded.error().find(LatestCurrency::stringValue(GetParam())), std::string::npos) << decoded.error();
}

INSTANTIATE_TEST_SUITE_P(EachKey, LatestCurrencyMissingKey, testing::ValuesIn(LatestCurrency::allCodingKeys()),
                         [](const auto& info) {
                             std::string name(LatestCurrency::stringValue(info.param));
                             // Underscores are removed because googletest parameter names should
                             // not contain them; "time_last_update_unix" becomes
                             // "timelastupdateunix".
                             std::erase(name, '_');
                             return name;
                         });

// One case: the test name, the member to overwrite and a JSON value of the wrong type to put
// there.
struct WrongType {
    const char* name;
    const char* key;
    Json value;
};

class LatestCurrencyWrongType : public testing::TestWithParam<WrongType> {};

TEST_P(LatestCurrencyWrongType, FailsTheWholeReply)
{
    Json json = sampleJson();
    // Replaces the member in place, so the other eight stay valid and only this value can cause
    // the failure.
    json[GetParam().key] = GetParam().value;
    EXPECT_FALSE(LatestCurrency::decode(json.dump()));
}

// Text members must be strings; time stamps must be whole numbers within int64, so text,
// 1700006401.5, a bool and the largest uint64 all fail; rates must be an object of numbers, so
// text, null or bool values fail.
INSTANTIATE_TEST_SUITE_P(Cases, LatestCurrencyWrongType,
                         testing::Values(WrongType{"ResultNumber", "result", 1},
                                         WrongType{"ResultNull", "result", nullptr},
                                         WrongType{"DocumentationBool", "documentation", true},
                                         WrongType{"TermsArray", "terms_of_use", Json::array({"a"})},
                                         WrongType{"LastUpdateText", "time_last_update_unix", "1700006401"},
                                         WrongType{"LastUpdateFraction", "time_last_update_unix", 1700006401.5},
                                         WrongType{"LastUpdateBool", "time_last_update_unix", true},
                                         WrongType{"LastUpdateBeyondInt64", "time_last_update_unix",
                                                   std::numeric_limits<std::uint64_t>::max()},
                                         WrongType{"LastUpdateUtcNumber", "time_last_update_utc", 1700006401},
                                         WrongType{"NextUpdateNull", "time_next_update_unix", nullptr},
                                         WrongType{"NextUpdateUtcObject", "time_next_update_utc", Json::object()},
                                         WrongType{"BaseCodeNumber", "base_code", 840},
                                         WrongType{"RatesArray", "conversion_rates", Json::array({1, 2})},
                                         WrongType{"RatesText", "conversion_rates", "USD:1"},
                                         WrongType{"RateText", "conversion_rates", Json{{"USD", 1}, {"EUR", "0.92"}}},
                                         WrongType{"RateNull", "conversion_rates", Json{{"USD", 1}, {"EUR", nullptr}}},
                                         WrongType{"RateBool", "conversion_rates", Json{{"USD", true}}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadBody {
    const char* name;
    const char* body;
};

class LatestCurrencyBadBody : public testing::TestWithParam<BadBody> {};

// Bodies that are not a usable JSON object, whether empty, HTML, a non-object root, cut off
// mid-key or holding bytes that are not valid UTF-8, must fail instead of yielding a reply.
TEST_P(LatestCurrencyBadBody, Fails)
{
    EXPECT_FALSE(LatestCurrency::decode(GetParam().body));
}

INSTANTIATE_TEST_SUITE_P(Cases, LatestCurrencyBadBody,
                         testing::Values(BadBody{"Empty", ""}, BadBody{"NotJson", "<html>502</html>"},
                                         BadBody{"Array", "[]"}, BadBody{"Null", "null"},
                                         BadBody{"Truncated", R"({"result": "success", "documentation)"},
                                         BadBody{"InvalidUtf8", "{\"result\": \"\xC3\x28\"}"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LatestCurrencyDecoding, TakesWholeTimeStampsWrittenWithAFraction)
{
    Json json = sampleJson();
    // 1700006401.0 has no fractional part, so unlike 1700006401.5 it is accepted and stored as the
    // integer 1700006401.
    json["time_last_update_unix"] = 1700006401.0;
    // A rate of 0 is accepted, so decoding does not require rates to be positive.
    json["conversion_rates"] = {{"USD", 1}, {"KWD", 0}};
    const auto decoded = LatestCurrency::decode(json.dump());
    ASSERT_TRUE(decoded) << decoded.error();
    EXPECT_EQ(decoded->timeLastUpdateUnix, 1700006401);
    EXPECT_EQ(decoded->conversionRates.at("KWD"), 0.0);
}

// ---- the cached form, read back with libplist itself ----

struct PlistDeleter {
    // plist_t is a void pointer, so ownership is held in a unique_ptr<void> whose deleter calls
    // plist_free.
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

// Parses a binary property list; if parsing fails root stays null and the returned pointer is
// empty, and unique_ptr never passes a null pointer to its deleter.
PlistPtr parsePlist(const std::vector<std::uint8_t>& data)
{
    plist_t root = nullptr;
    plist_from_bin(reinterpret_cast<const char*>(data.data()), static_cast<uint32_t>(data.size()), &root);
    return PlistPtr(root);
}

// Collects a dictionary's keys into a sorted set, so whole key sets can be compared whatever order
// they are stored in.
std::set<std::string> dictKeys(plist_t dict)
{
    std::set<std::string> keys;
    plist_dict_iter iter = nullptr;
    plist_dict_new_iter(dict, &iter);
    for (;;) {
        char* key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(dict, iter, &key, &value);
        // The iterator marks the end by leaving value null.
        if (!value)
            break;
        keys.insert(key);
        // Each key comes back as a newly allocated string that the caller frees, and the iterator
        // is released the same way after the loop.
        std::free(key);
    }
    std::free(iter);
    return keys;
}

std::string stringAt(plist_t dict, const char* key)
{
    plist_t node = plist_dict_get_item(dict, key);
    // EXPECT rather than ASSERT, so a node of the wrong type is reported and the test goes on; if
    // no text is returned the result is an empty string.
    EXPECT_TRUE(PLIST_IS_STRING(node)) << key;
    char* text = nullptr;
    plist_get_string_val(node, &text);
    std::string out = text ? text : "";
    std::free(text);
    return out;
}

std::int64_t integerAt(plist_t dict, const char* key)
{
    plist_t node = plist_dict_get_item(dict, key);
    EXPECT_TRUE(PLIST_IS_UINT(node)) << key;
    uint64_t value = 0;
    plist_get_uint_val(node, &value);
    // The stored 64-bit value is reinterpreted as signed to compare with the reply's int64 time
    // stamps.
    return static_cast<std::int64_t>(value);
}

TEST(LatestCurrencyPropertyList, IsABinaryDictionaryOfTheNineKeysWithTheirTypes)
{
    const auto data = sampleReply().encodePropertyList();
    ASSERT_TRUE(data);
    ASSERT_GE(data->size(), 8u);
    // A binary property list starts with the eight bytes "bplist00", so this confirms the binary
    // form rather than XML.
    EXPECT_EQ(std::string(data->begin(), data->begin() + 8), "bplist00");

    const PlistPtr root = parsePlist(*data);
    ASSERT_TRUE(PLIST_IS_DICT(root.get()));
    plist_t dict = static_cast<plist_t>(root.get());
    // Exactly the nine service spellings are stored as keys, the same as in the JSON, and nothing
    // else.
    EXPECT_EQ(dictKeys(dict), (std::set<std::string>{"result", "documentation", "terms_of_use", "time_last_update_unix",
                                                     "time_last_update_utc", "time_next_update_unix",
                                                     "time_next_update_utc", "base_code", "conversion_rates"}));
    EXPECT_EQ(stringAt(dict, "result"), "success");
    EXPECT_EQ(stringAt(dict, "documentation"), "https://www.exchangerate-api.com/docs");
    EXPECT_EQ(stringAt(dict, "terms_of_use"), "https://www.exchangerate-api.com/terms");
    EXPECT_EQ(integerAt(dict, "time_last_update_unix"), 1700006401);
    EXPECT_EQ(stringAt(dict, "time_last_update_utc"), "Wed, 15 Nov 2023 00:00:01 +0000");
    EXPECT_EQ(integerAt(dict, "time_next_update_unix"), 1700092801);
    EXPECT_EQ(stringAt(dict, "time_next_update_utc"), "Thu, 16 Nov 2023 00:00:01 +0000");
    EXPECT_EQ(stringAt(dict, "base_code"), "USD");

    plist_t rates = plist_dict_get_item(dict, "conversion_rates");
    ASSERT_TRUE(PLIST_IS_DICT(rates));
    EXPECT_EQ(dictKeys(rates), (std::set<std::string>{"USD", "EUR", "JPY", "GBP"}));
    for (const auto& [code, rate] : sampleReply().conversionRates) {
        plist_t node = plist_dict_get_item(rates, code.c_str());
        // USD is 1.0, so this requires a real node even for a whole-number rate; an integer node
        // fails here.
        ASSERT_TRUE(PLIST_IS_REAL(node)) << code << " must be a real, even when whole";
        double value = 0;
        plist_get_real_val(node, &value);
        EXPECT_EQ(value, rate) << code;
    }
}

TEST(LatestCurrencyPropertyList, ReadsBackToTheSameReply)
{
    LatestCurrency reply = sampleReply();
    reply.timeNextUpdateUnix = -1;   // a signed integer survives the round trip
    reply.baseCode = "\xE2\x82\xAC"; // and so does text beyond ASCII
    const auto data = reply.encodePropertyList();
    ASSERT_TRUE(data);
    // The decoded reply must equal the encoded one, member for member.
    const auto decoded = LatestCurrency::decodePropertyList(*data);
    ASSERT_TRUE(decoded) << decoded.error();
    EXPECT_EQ(decoded.value(), reply);
}

TEST(LatestCurrencyPropertyList, TextWithANulCannotBeEncoded)
{
    LatestCurrency reply = sampleReply();
    // An 8-byte string built with an explicit length keeps its embedded NUL, and encoding must
    // then return an empty result; the same holds for a NUL inside a rate's currency key.
    reply.result = std::string("succ\0ess", 8);
    EXPECT_FALSE(reply.encodePropertyList());
    reply = sampleReply();
    reply.conversionRates[std::string("E\0R", 3)] = 1.0;
    EXPECT_FALSE(reply.encodePropertyList());
}

std::vector<std::uint8_t> binaryOf(plist_t root)
{
    char* bytes = nullptr;
    uint32_t length = 0;
    // Serialises a tree back to binary bytes, copying them out before the library buffer is freed
    // with its matching free call.
    plist_to_bin(root, &bytes, &length);
    std::vector<std::uint8_t> data(bytes, bytes + length);
    plist_to_bin_free(bytes);
    return data;
}

// One cache corruption: the test name and a function that edits the parsed dictionary in place.
struct CacheMutation {
    const char* name;
    void (*mutate)(plist_t dict);
};

class LatestCurrencyBadCache : public testing::TestWithParam<CacheMutation> {};

TEST_P(LatestCurrencyBadCache, DoesNotDecode)
{
    // Starts from a valid encoding, parses it, applies the single change and serialises again, so
    // only that change can make decoding fail.
    const auto good = sampleReply().encodePropertyList();
    PlistPtr root = parsePlist(*good);
    GetParam().mutate(static_cast<plist_t>(root.get()));
    EXPECT_FALSE(LatestCurrency::decodePropertyList(binaryOf(static_cast<plist_t>(root.get()))));
}

// Cases cover a removed member, a time stamp stored as a real, text stored as an integer, one rate
// stored as text and the rates stored as an array; plist_dict_set_item replaces the value already
// under the key.
INSTANTIATE_TEST_SUITE_P(
    Cases, LatestCurrencyBadCache,
    testing::Values(
        CacheMutation{"MissingRates", [](plist_t d) { plist_dict_remove_item(d, "conversion_rates"); }},
        CacheMutation{"MissingBaseCode", [](plist_t d) { plist_dict_remove_item(d, "base_code"); }},
        CacheMutation{"TimeStampAsReal",
                      [](plist_t d) { plist_dict_set_item(d, "time_last_update_unix", plist_new_real(1.5)); }},
        CacheMutation{"ResultAsInteger", [](plist_t d) { plist_dict_set_item(d, "result", plist_new_uint(1)); }},
        CacheMutation{"RateAsText",
                      [](plist_t d) {
                          // Reaches into the nested conversion_rates dictionary and replaces only
                          // the EUR rate.
                          plist_dict_set_item(plist_dict_get_item(d, "conversion_rates"), "EUR",
                                              plist_new_string("0.92"));
                      }},
        CacheMutation{"RatesAsArray",
                      [](plist_t d) { plist_dict_set_item(d, "conversion_rates", plist_new_array()); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LatestCurrencyPropertyList, RefusesWhatIsNotAPropertyListDictionary)
{
    // An empty buffer, bytes that only begin with the binary magic, and a well-formed binary list
    // whose root is an array must all be refused.
    EXPECT_FALSE(LatestCurrency::decodePropertyList({}));
    const std::string junk = "bplist00 this is not really one";
    EXPECT_FALSE(LatestCurrency::decodePropertyList(std::vector<std::uint8_t>(junk.begin(), junk.end())));
    PlistPtr array(plist_new_array());
    EXPECT_FALSE(LatestCurrency::decodePropertyList(binaryOf(static_cast<plist_t>(array.get()))));
}

// libplist aborts the process when asked for a key holding a NUL; such a blob
// must be refused before it gets that far.
TEST(LatestCurrencyPropertyList, RefusesAKeyOrTextHoldingANul)
{
    for (const std::string& word : {std::string("EUR"), std::string("success")}) {
        auto data = *sampleReply().encodePropertyList();
        const std::string bytes(data.begin(), data.end());
        // find returns the first place the word's characters appear in the encoded bytes.
        const auto at = bytes.find(word);
        ASSERT_NE(at, std::string::npos) << word;
        // Overwrites the second character, so "EUR" becomes E, NUL, R and "success" becomes s,
        // NUL, ccess, with their lengths unchanged.
        data[at + 1] = 0;
        EXPECT_FALSE(LatestCurrency::decodePropertyList(data)) << word;
    }
}

TEST(LatestCurrencyPropertyList, ReadsOnlyTheBinaryForm)
{
    plist_t root = nullptr;
    const auto data = *sampleReply().encodePropertyList();
    plist_from_bin(reinterpret_cast<const char*>(data.data()), static_cast<uint32_t>(data.size()), &root);
    char* xml = nullptr;
    uint32_t length = 0;
    // The same reply converted to XML holds the same data, so refusing it shows that
    // decodePropertyList reads only the binary encoding.
    plist_to_xml(root, &xml, &length);
    EXPECT_FALSE(LatestCurrency::decodePropertyList(std::vector<std::uint8_t>(xml, xml + length)));
    plist_to_xml_free(xml);
    plist_free(root);
}

TEST(LatestCurrencyDescription, NamesEveryMember)
{
    const std::string text = sampleReply().description();
    // Rates must appear as a quoted currency code, a colon and the value, for example "EUR":
    // 0.9201, alongside the text members and the time stamp as digits.
    for (const char* part : {"success", "exchangerate-api.com/docs", "1700006401", "Thu, 16 Nov 2023", "\"USD\"",
                             "\"EUR\": 0.9201", "\"JPY\": 150.6512"})
        EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
}

} // namespace
