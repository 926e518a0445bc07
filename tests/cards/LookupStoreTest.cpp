/*
 * Checks how LookupStore turns a BinNumber reply into attributes and reads records back.
 * attributesOf is tested on its own for key order, values and the clamping of apiError. Saving and
 * fetching run against a TemporaryStore, where reopen stands in for a new launch. A store whose
 * context provider returns null must do nothing and print nothing.
 */
#include "cards/LookupStore.h"
#include "platform/core/Console.h"
#include "tests/cards/LookupTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using platform::AttributeValue;

// Fills every field, including the two IP-list fields that attributesOf leaves out, so a dropped
// field can be told apart from a copied one.
BinNumber fullReply()
{
    BinNumber reply;
    reply.apiError = 0;
    reply.apierrormsg = "msg";
    reply.cardnumber = "1234 56";
    reply.cardbrand = "VISA";
    reply.cardcategory = "CLASSIC";
    reply.cardtype = "DEBIT";
    reply.country = "Turkey";
    reply.countrycode = "TR";
    reply.countrycode3 = "TUR";
    reply.currencycode = "TRY";
    reply.ipblocklisted = true;
    reply.ipblocklists = std::vector<std::string>{"list"};
    reply.ipcity = "Ankara";
    reply.ipcountry = "Turkey";
    reply.ipcountrycode = "TR";
    reply.ipcountrycode3 = "TUR";
    reply.ipmatchesbin = true;
    reply.ipregion = "Ankara";
    reply.issuer = "Bank";
    reply.issuerphone = "+90 1";
    reply.issuerwebsite = "https://bank.example";
    reply.valid = true;
    return reply;
}

// fullReply's 22 fields give 20 keys, since ipblocklists and ipmatchesbin are absent. The expected
// order is byte order: "apiError" comes before "apierrormsg" because 'E' sorts before 'e'.
TEST(LookupStoreAttributesTest, TwentyAttributesInTheirOrderWithoutTheTwoIpListFields)
{
    const auto attributes = LookupStore::attributesOf(fullReply());
    std::vector<std::string> keys;
    for (const auto& [key, value] : attributes)
        keys.emplace_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"apiError",     "apierrormsg",   "cardbrand",      "cardcategory",
                                              "cardnumber",   "cardtype",      "country",        "countrycode",
                                              "countrycode3", "currencycode",  "ipblocklisted",  "ipcity",
                                              "ipcountry",    "ipcountrycode", "ipcountrycode3", "ipregion",
                                              "issuer",       "issuerphone",   "issuerwebsite",  "valid"}));
    // The indices follow the list above: 0 is apiError, 4 cardnumber, 10 ipblocklisted and 19
    // valid.
    EXPECT_EQ(attributes[0].second, AttributeValue(0));
    EXPECT_EQ(attributes[4].second, AttributeValue("1234 56"));
    EXPECT_EQ(attributes[10].second, AttributeValue(true));
    EXPECT_EQ(attributes[19].second, AttributeValue(true));
}

struct CodeCase {
    const char* name;
    std::optional<std::int64_t> apiError;
    AttributeValue stored;
};

class ApiErrorAttributeTest : public ::testing::TestWithParam<CodeCase> {};

TEST_P(ApiErrorAttributeTest, AnErrorCodeOutsideSixteenBitsIsHeldAtItsBound)
{
    BinNumber reply;
    reply.apiError = GetParam().apiError;
    // apiError sorts first, so front() holds it.
    EXPECT_EQ(LookupStore::attributesOf(reply).front().second, GetParam().stored);
}

// 9,000,000,000 is held at 32767 and -40,000 at -32768, the 16-bit bounds. An absent code stays a
// null value instead of becoming 0.
INSTANTIATE_TEST_SUITE_P(Codes, ApiErrorAttributeTest,
                         ::testing::Values(CodeCase{"Absent", std::nullopt, AttributeValue()},
                                           CodeCase{"MinusOne", -1, AttributeValue(-1)},
                                           CodeCase{"Largest", 32767, AttributeValue(32767)},
                                           CodeCase{"AboveRange", 9'000'000'000, AttributeValue(32767)},
                                           CodeCase{"BelowRange", -40'000, AttributeValue(-32768)}),
                         [](const auto& info) { return std::string(info.param.name); });

class LookupStoreTest : public ::testing::Test {
protected:
    lookuptest::TemporaryStore store;
    // Built from store, so it must be declared after it.
    LookupStore lookups = store.lookupStore();
};

TEST_F(LookupStoreTest, AFullReplySurvivesARestartWithEveryAttributeAsWritten)
{
    lookups.saveRezOdevi(fullReply());
    // Reopening makes the values come from the file, not from objects still held in memory.
    store.reopen();
    const auto records = store.all();
    ASSERT_EQ(records.size(), 1u);
    const auto& record = *records[0];
    const BinNumber reply = fullReply();
    // The expectation is attributesOf itself, so every key it produces is compared with what was
    // read back.
    for (const auto& [key, value] : LookupStore::attributesOf(reply))
        EXPECT_EQ(record.valueForKey(key), value) << key;
    EXPECT_EQ(record.ipblocklists(), std::nullopt) << "the list is not copied";
    // The reply had ipmatchesbin true, yet the record reads false, because the field is not among
    // the copied attributes.
    EXPECT_FALSE(record.ipmatchesbin()) << "the model's default";
}

TEST_F(LookupStoreTest, AReplyWithOnlyValidLeavesEveryOtherAttributeWithoutAValue)
{
    BinNumber reply;
    reply.valid = true;
    reply.cardnumber = "1234 56";
    lookups.saveRezOdevi(reply);
    const auto records = store.all();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(records[0]->valid());
    // A missing apiError stays null rather than 0, as in the Absent case above.
    EXPECT_TRUE(records[0]->valueForKey("apiError").isNull());
    for (const char* key : {"apierrormsg", "cardbrand", "country", "issuer", "issuerwebsite", "ipblocklisted"})
        EXPECT_TRUE(records[0]->valueForKey(key).isNull()) << key;
}

TEST_F(LookupStoreTest, AReplyWithoutValidIsStoredAsNotValid)
{
    BinNumber reply;
    reply.cardnumber = "1234 56";
    reply.issuer = "Bank";
    lookups.saveRezOdevi(reply);
    const auto records = store.all();
    ASSERT_EQ(records.size(), 1u);
    // value_or(true) makes a null valid fail the check; only a stored false passes.
    EXPECT_EQ(records[0]->valueForKey("valid").boolean().value_or(true), false);
}

TEST_F(LookupStoreTest, ReadBackMatchesTheWholeTextAndAnswersOneOfSeveral)
{
    BinNumber reply;
    reply.cardnumber = "1234 56";
    lookups.saveRezOdevi(reply);
    lookups.saveRezOdevi(reply);
    EXPECT_EQ(store.all().size(), 2u);
    // Two identical records exist, yet the fetch returns one. The number must match the stored
    // text whole: no match without the space and no prefix match.
    EXPECT_EQ(lookups.fetchRezOdevi("1234 56").size(), 1u);
    EXPECT_TRUE(lookups.fetchRezOdevi("123456").empty());
    EXPECT_TRUE(lookups.fetchRezOdevi("1234 5").empty());
}

TEST(LookupStoreWithoutContextTest, StoresNothingFindsNothingAndPrintsNothing)
{
    platform::ConsoleCapture console;
    // A provider returning null stands for a store with no context at all.
    LookupStore none([]() -> platform::ManagedObjectContext* { return nullptr; });
    none.saveRezOdevi(fullReply());
    EXPECT_TRUE(none.fetchRezOdevi("1234 56").empty());
    EXPECT_TRUE(console.lines().empty());
}

} // namespace
