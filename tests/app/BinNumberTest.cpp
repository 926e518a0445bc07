/*
 * Checks BinNumber::decode, which turns a JSON reply into a record of optional fields, each read
 * from one hyphenated key. Two parameterised tables cover the inputs. The accepted table pairs
 * each input with the record it must yield; the rejected table pairs each with a fragment its
 * error text must carry. Separate tests tie the key table to the fields: the order and text of
 * each key, the mapping back from text, and that each key is read with its own field's type. The
 * last tests show that an already parsed document follows the same number rules, and that a
 * string, a C string and a string view all decode as text.
 */
#include "app/BinNumber.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>
#include <set>

namespace {

using Keys = BinNumber::CodingKeys;

// One accepted input: the case name, the JSON text and the record it must decode to. The record is
// compared whole, so a field filled by mistake also fails.
struct AcceptedCase {
    const char* name;
    const char* json;
    BinNumber expected;
};

class BinNumberDecodes : public testing::TestWithParam<AcceptedCase> {};

TEST_P(BinNumberDecodes, ToTheExpectedRecord)
{
    const auto result = BinNumber::decode(std::string_view(GetParam().json));
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(result.value(), GetParam().expected);
}

// These cases read as rules. A null value behaves like a missing key. A number is taken as an
// integer only when its exact value is whole and fits int64, so 2.0, 1e2 and 1500e-2 become 2, 100
// and 15. Strings keep every character, and lists keep their order and duplicates. Any member name
// other than the exact hyphenated key texts is dropped without error.
const AcceptedCase acceptedCases[] = {
    {"EmptyObjectLeavesAllAbsent", "{}", BinNumber{}},
    {"NullIsAbsentLikeMissing", R"({"api-error": null, "valid": null, "ip-blocklists": null, "issuer": null})",
     BinNumber{}},
    {"IntegerTaken", R"({"api-error": 2})", BinNumber{.apiError = 2}},
    {"NegativeIntegerTaken", R"({"api-error": -1})", BinNumber{.apiError = -1}},
    {"ZeroTaken", R"({"api-error": 0})", BinNumber{.apiError = 0}},
    {"WholeNumberWithFractionDigitsTaken", R"({"api-error": 2.0})", BinNumber{.apiError = 2}},
    {"WholeNumberWithExponentTaken", R"({"api-error": 1e2})", BinNumber{.apiError = 100}},
    {"WholeNumberWithNegativeExponentTaken", R"({"api-error": 1500e-2})", BinNumber{.apiError = 15}},
    {"LargestInt64Taken", R"({"api-error": 9223372036854775807})",
     BinNumber{.apiError = std::numeric_limits<std::int64_t>::max()}},
    {"SmallestInt64Taken", R"({"api-error": -9223372036854775808})",
     BinNumber{.apiError = std::numeric_limits<std::int64_t>::min()}},
    {"TrueTaken", R"({"valid": true})", BinNumber{.valid = true}},
    {"FalseTaken", R"({"ip-blocklisted": false, "ip-matches-bin": false})",
     BinNumber{.ipblocklisted = false, .ipmatchesbin = false}},
    {"EmptyListPresent", R"({"ip-blocklists": []})", BinNumber{.ipblocklists = std::vector<std::string>{}}},
    {"ListKeepsOrder", R"({"ip-blocklists": ["zen", "abuse", "zen"]})",
     BinNumber{.ipblocklists = std::vector<std::string>{"zen", "abuse", "zen"}}},
    {"StringTakenUnchanged", R"({"card-brand": "  Visa \t", "issuer": ""})",
     BinNumber{.cardbrand = "  Visa \t", .issuer = ""}},
    {"StringEscapesDecoded", R"({"country": "T\u00fcrkiye \"TR\""})", BinNumber{.country = "Türkiye \"TR\""}},
    {"FieldNamesAreNotKeys", R"({"cardnumber": "4111", "apiError": 1, "ipblocklists": 5})", BinNumber{}},
    {"KeysAreCaseSensitive", R"({"Valid": true, "CARD-BRAND": "Visa", "api-Error": 3})", BinNumber{}},
    {"UnknownMembersDropped",
     R"({"valid": true, "bin-number": "411111", "extra": {"deep": [1, null, "x"]}, "api-error-code": "x"})",
     BinNumber{.valid = true}},
};

// The lambda names each instance after its case, so a failure is reported as, for example,
// Rules/BinNumberDecodes/ZeroTaken.
INSTANTIATE_TEST_SUITE_P(Rules, BinNumberDecodes, testing::ValuesIn(acceptedCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct RejectedCase {
    const char* name;
    const char* json;
    // For a bad member the fragment is the quoted key, so the diagnostic must point at the member
    // that failed.
    const char* errorMentions; // a fragment the diagnostic must carry
};

class BinNumberRejects : public testing::TestWithParam<RejectedCase> {};

TEST_P(BinNumberRejects, WithAnErrorAndNoRecord)
{
    const auto result = BinNumber::decode(std::string_view(GetParam().json));
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().find(GetParam().errorMentions), std::string::npos) << result.error();
}

// Rejections come in three kinds: a body that is not JSON, JSON that is not an object, and a
// member of the wrong type or one that is not an exact int64. 9007199254740993.5 becomes
// 9007199254740994 as a double, because doubles above 2 to the 53rd (9007199254740992) step by 2.
// That case therefore fails only if the fraction is judged on the text. The last case shows that
// one bad member fails the whole decode and keeps none of the good ones.
const RejectedCase rejectedCases[] = {
    {"ArrayIsNotAnObject", "[]", "object"},
    {"StringIsNotAnObject", R"("valid")", "object"},
    {"NumberIsNotAnObject", "1", "object"},
    {"NullIsNotAnObject", "null", "object"},
    {"EmptyBody", "", "not valid JSON"},
    {"TruncatedBody", R"({"valid": true)", "not valid JSON"},
    {"BadLiteral", R"({"valid": tru})", "not valid JSON"},
    {"TrailingGarbage", R"({} x)", "not valid JSON"},
    {"StringForBoolean", R"({"valid": "true"})", "\"valid\""},
    {"OneForBoolean", R"({"valid": 1})", "\"valid\""},
    {"ZeroForBoolean", R"({"ip-blocklisted": 0})", "\"ip-blocklisted\""},
    {"StringFalseForBoolean", R"({"ip-matches-bin": "false"})", "\"ip-matches-bin\""},
    {"FractionForInteger", R"({"api-error": 2.5})", "\"api-error\""},
    {"SmallFractionForInteger", R"({"api-error": 1e-1})", "\"api-error\""},
    {"FractionHiddenByDoubleRounding", R"({"api-error": 9007199254740993.5})", "\"api-error\""},
    {"AboveInt64", R"({"api-error": 9223372036854775808})", "\"api-error\""},
    {"AboveInt64WithExponent", R"({"api-error": 1e19})", "\"api-error\""},
    {"BelowInt64", R"({"api-error": -9223372036854775809})", "\"api-error\""},
    {"NumberBeyondDoubleRange", R"({"api-error": 1e400})", "a number out of range at byte "},
    {"StringForInteger", R"({"api-error": "2"})", "\"api-error\""},
    {"BooleanForInteger", R"({"api-error": true})", "\"api-error\""},
    {"NumberForString", R"({"card-number": 4111})", "\"card-number\""},
    {"BooleanForString", R"({"card-brand": true})", "\"card-brand\""},
    {"ArrayForString", R"({"issuer": ["Bank"]})", "\"issuer\""},
    {"ObjectForString", R"({"country": {}})", "\"country\""},
    {"StringForList", R"({"ip-blocklists": "zen"})", "\"ip-blocklists\""},
    {"NullInList", R"({"ip-blocklists": ["zen", null]})", "\"ip-blocklists\""},
    {"NumberInList", R"({"ip-blocklists": [1]})", "\"ip-blocklists\""},
    {"NestedListInList", R"({"ip-blocklists": [["zen"]]})", "\"ip-blocklists\""},
    {"OneBadMemberDiscardsGoodOnes", R"({"card-brand": "Visa", "issuer": "Bank", "valid": "yes"})", "\"valid\""},
};

INSTANTIATE_TEST_SUITE_P(Rules, BinNumberRejects, testing::ValuesIn(rejectedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A member of the wrong type fails under every key, so no key of the table is
// skipped or read under another key's type.
TEST(BinNumberKeys, EveryKeyIsReadWithItsType)
{
    // Each key is given a value of the other kind: the number 7 where a string field is expected,
    // and the string "7" for the integer, boolean and list fields. Each must fail on its own.
    for (const auto key : BinNumber::allCodingKeys()) {
        const std::string text(BinNumber::stringValue(key));
        SCOPED_TRACE(text);
        // These are the five keys whose fields are not strings. A new key with a non-string field
        // must be added here, or it is fed a number and the test no longer checks it.
        const bool stringField = key != Keys::apiError && key != Keys::ipblocklisted && key != Keys::ipblocklists &&
                                 key != Keys::ipmatchesbin && key != Keys::valid;
        const nlohmann::json wrong = stringField ? nlohmann::json(7) : nlohmann::json("7");
        EXPECT_FALSE(BinNumber::decode(nlohmann::json{{text, wrong}}).ok());
    }
}

TEST(BinNumberKeys, FullReplyFillsEachFieldFromItsOwnKey)
{
    // Every key is present with a distinct value, so a key read into the wrong field shows up as a
    // mismatch in the whole-record comparison.
    const auto result = BinNumber::decode(std::string_view(R"({
        "api-error": 0, "api-error-msg": "msg", "card-number": "4111 1111", "card-brand": "VISA",
        "card-category": "CLASSIC", "card-type": "DEBIT", "country": "Turkey", "country-code": "TR",
        "country-code3": "TUR", "currency-code": "TRY", "ip-blocklisted": true, "ip-blocklists": ["a"],
        "ip-city": "Izmir", "ip-country": "Greece", "ip-country-code": "GR", "ip-country-code3": "GRC",
        "ip-matches-bin": false, "ip-region": "Aegean", "issuer": "Bank", "issuer-phone": "+90 1",
        "issuer-website": "https://bank.example", "valid": true})"));
    ASSERT_TRUE(result.ok()) << result.error();
    const BinNumber expected{
        .apiError = 0,
        .apierrormsg = "msg",
        .cardnumber = "4111 1111",
        .cardbrand = "VISA",
        .cardcategory = "CLASSIC",
        .cardtype = "DEBIT",
        .country = "Turkey",
        .countrycode = "TR",
        .countrycode3 = "TUR",
        .currencycode = "TRY",
        .ipblocklisted = true,
        .ipblocklists = std::vector<std::string>{"a"},
        .ipcity = "Izmir",
        .ipcountry = "Greece",
        .ipcountrycode = "GR",
        .ipcountrycode3 = "GRC",
        .ipmatchesbin = false,
        .ipregion = "Aegean",
        .issuer = "Bank",
        .issuerphone = "+90 1",
        .issuerwebsite = "https://bank.example",
        .valid = true,
    };
    EXPECT_EQ(result.value(), expected);
}

TEST(BinNumberKeys, TextsInDeclarationOrder)
{
    // The key texts are listed in the order the keys are declared; position i must also be that
    // key's numeric value.
    const std::vector<std::string> texts = {
        "api-error",        "api-error-msg",  "card-number",  "card-brand",    "card-category",
        "card-type",        "country",        "country-code", "country-code3", "currency-code",
        "ip-blocklisted",   "ip-blocklists",  "ip-city",      "ip-country",    "ip-country-code",
        "ip-country-code3", "ip-matches-bin", "ip-region",    "issuer",        "issuer-phone",
        "issuer-website",   "valid",
    };
    const auto& keys = BinNumber::allCodingKeys();
    ASSERT_EQ(keys.size(), texts.size());
    std::set<std::string> distinct;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(texts[i]);
        // Keys are numbered 0, 1, 2 and so on in declaration order, so allCodingKeys lists them by
        // value.
        EXPECT_EQ(static_cast<std::size_t>(keys[i]), i);
        EXPECT_EQ(BinNumber::stringValue(keys[i]), texts[i]);
        // The text must map back to the same key, making stringValue and codingKey exact inverses
        // over the table.
        EXPECT_EQ(BinNumber::codingKey(texts[i]), keys[i]);
        // No key has an integer form; only its text identifies it.
        EXPECT_EQ(BinNumber::intValue(keys[i]), std::nullopt);
        distinct.insert(texts[i]);
    }
    // A duplicate text would make codingKey ambiguous; the set catches one.
    EXPECT_EQ(distinct.size(), texts.size());
}

TEST(BinNumberKeys, OtherTextsMapToNoKey)
{
    // Near misses of real key texts: the field spelling, other letter case, an underscore, a
    // trailing space and the empty string. Each must map to no key.
    for (const char* text : {"", "cardnumber", "Valid", "api_error", "valid ", "apiError"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(BinNumber::codingKey(text), std::nullopt);
    }
}

// Documents parsed elsewhere keep fractional numbers as doubles only; the
// same rules apply to the double value.
TEST(BinNumberFromDocument, AppliesTheSameRules)
{
    struct Row {
        const char* name;
        nlohmann::json document;
        // Empty means the decode must fail; a value is the apiError the decoded record must hold.
        std::optional<std::int64_t> apiError; // nothing: decoding fails
    };
    // 9223372036854775808.0 is exactly 2 to the 63rd, one past the largest int64, so it must be
    // refused rather than converted. The unsigned row holds the same value as an unsigned integer,
    // and infinity is never whole.
    const Row rows[] = {
        {"Integer", {{"api-error", 2}}, 2},
        {"WholeDouble", {{"api-error", 2.0}}, 2},
        {"FractionalDouble", {{"api-error", 2.5}}, std::nullopt},
        {"DoubleAtTwoToThe63", {{"api-error", 9223372036854775808.0}}, std::nullopt},
        {"UnsignedAboveInt64", {{"api-error", 9223372036854775808ULL}}, std::nullopt},
        {"Infinite", {{"api-error", std::numeric_limits<double>::infinity()}}, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto result = BinNumber::decode(row.document);
        ASSERT_EQ(result.ok(), row.apiError.has_value()) << result.error();
        if (result.ok()) {
            EXPECT_EQ(result->apiError, row.apiError);
        }
    }
    // The object rule holds for documents too: an array fails, and an empty object gives a record
    // with every field absent.
    EXPECT_FALSE(BinNumber::decode(nlohmann::json::array()).ok());
    EXPECT_TRUE(BinNumber::decode(nlohmann::json::object()).ok());
}

// A reply body arrives as a string as often as a view: every text form
// decodes as text, whatever else it converts to.
TEST(BinNumberTextForms, DecodeAlike)
{
    // "cardbrand" is not a key text and is dropped, while 1.5e1 is exactly 15 and is taken.
    const std::string body = R"({"api-error":1.5e1,"cardbrand":"VISA"})";
    const auto fromString = BinNumber::decode(body);
    // A const char* could also convert to a JSON string value; this call must still parse the
    // characters as a JSON body.
    const auto fromPointer = BinNumber::decode(body.c_str());
    const auto fromView = BinNumber::decode(std::string_view(body));
    ASSERT_TRUE(fromString.ok()) << fromString.error();
    ASSERT_TRUE(fromPointer.ok()) << fromPointer.error();
    EXPECT_EQ(fromString.value(), fromView.value());
    EXPECT_EQ(fromPointer.value(), fromView.value());
    EXPECT_EQ(fromString->apiError, 15) << "read as text: the exact number rule applies";
}

} // namespace
