/*
 * Tests the currency search and the picker's list model without any window.
 * CurrencySearch::table().filter maps text to matching entries in table order; matches come from
 * the name with full Unicode case mapping, or from the code. Small hand-built CurrencySearch
 * tables isolate the case-mapping and missing-name rules. CurrencyListModel keeps the last
 * filterCurrencies result in arrFilter, and listInUse returns either the whole table or a search
 * result for the given text. entryForSelection maps a row to an entry, or to nothing past the end.
 */
#include "converters/CurrencySearch.h"
#include "converters/CurrencyListModel.h"
#include "converters/CurrencyTable.h"

#include "platform/core/Console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Reduces entries to their currency codes, keeping their order.
std::vector<std::string> codesOf(const std::vector<CurrencyEntry>& entries)
{
    std::vector<std::string> codes;
    for (const auto& entry : entries)
        codes.push_back(entry.at("currency"));
    return codes;
}

struct SearchCase {
    const char* name;
    std::string text;
    std::vector<std::string> codes;
};

class CurrencySearchExamples : public testing::TestWithParam<SearchCase> {};

TEST_P(CurrencySearchExamples, FindByNameThenCodeInTableOrder)
{
    EXPECT_EQ(codesOf(CurrencySearch::table().filter(GetParam().text)), GetParam().codes);
}

const std::vector<std::string> kDollars = {"AUD", "CAD", "FJD", "HKD", "NZD", "SGD", "TWD", "USD"};

// Empty text finds nothing, yet a single blank finds 70 codes, two fewer than the table, because
// the blank matches within names. A lone combining mark finds nothing, a plain letter does not
// match the start of an accented one, and invalid UTF-8 bytes give an empty result rather than an
// error.
INSTANTIATE_TEST_SUITE_P(
    Cases, CurrencySearchExamples,
    testing::Values(
        SearchCase{"DollarLower", "dollar", kDollars}, SearchCase{"DollarUpper", "DOLLAR", kDollars},
        SearchCase{"DollarMixed", "dOlLaR", kDollars}, SearchCase{"DollarLeadingBlank", " dollar", kDollars},
        // a trailing blank is kept, and no name has "dollar " in it
        SearchCase{"DollarTrailingBlank", "dollar ", {}}, SearchCase{"UsByNameThenCode", "us", {"AUD", "RUB", "USD"}},
        SearchCase{"Leu", "leu", {"MDL", "MYR", "RON"}}, SearchCase{"ColonWithoutAccent", "colon", {}},
        SearchCase{"ColonPrecomposed", "col\xC3\xB3n", {"CRC"}},
        SearchCase{"ColonCombiningAccent", "colo\xCC\x81n", {"CRC"}},
        SearchCase{"ColonUpperCombiningAccent", "COLO\xCC\x81N", {"CRC"}},
        SearchCase{"PlainLetterNotInsideAccentedOne", "rican colo", {}},
        SearchCase{"LoneCombiningAccent", "\xCC\x81", {}},
        SearchCase{"Peso", "peso", {"ARS", "CLP", "COP", "MXN", "PHP"}}, SearchCase{"CodeOnly", "ZAR", {"ZAR"}},
        SearchCase{"CodePart", "wd", {"KWD", "TWD"}}, SearchCase{"Krone", "krone", {"DKK", "NOK"}},
        SearchCase{"NothingMatches", "zzz", {}}, SearchCase{"Empty", "", {}},
        SearchCase{"BlankOnly",
                   " ",
                   {"AED", "AFN", "ALL", "ARS", "AUD", "BDT", "BGN", "BHD", "BRL", "CAD", "CHF", "CLP", "CNY", "COP",
                    "CRC", "CZK", "DKK", "DZD", "EGP", "FJD", "GBP", "GEL", "GHS", "HKD", "HRK", "HUF", "IDR", "ILS",
                    "INR", "IQD", "ISK", "JOD", "JPY", "KES", "KRW", "KWD", "KZT", "LBP", "LKR", "MAD", "MDL", "MMK",
                    "MNT", "MOP", "MXN", "MYR", "NGN", "NOK", "NZD", "PEN", "PHP", "PKR", "PLN", "PYG", "QAR", "RON",
                    "RSD", "RUB", "SAR", "SEK", "SGD", "THB", "TRY", "TWD", "TZS", "UAH", "USD", "VEF", "VND", "ZAR"}},
        SearchCase{"InvalidUtf8", "\xFF", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CurrencySearchTest, LowerCasesWithTheFullUnicodeMapping)
{
    // Capital I with dot lower-cases to "i" plus a combining dot, so the plain
    // "i" of "izmir" does not find it; the full form does.
    const CurrencySearch search({{{"currency", "XTS"}, {"name", "\xC4\xB0zmir Lira"}},
                                 {{"currency", "XXX"},
                                  {"name", "Gro\xE1\xBA\x9E"
                                           "e Mark"}}});
    EXPECT_EQ(codesOf(search.filter("i\xCC\x87zmir")), std::vector<std::string>{"XTS"});
    EXPECT_EQ(codesOf(search.filter("\xC4\xB0ZMIR")), std::vector<std::string>{"XTS"});
    EXPECT_TRUE(search.filter("izmir").empty());
    // Capital sharp s.
    EXPECT_EQ(codesOf(search.filter("gro\xC3\x9F"
                                    "e")),
              std::vector<std::string>{"XXX"});
}

TEST(CurrencySearchTest, EntriesWithoutANameAreFoundByCode)
{
    // One entry has only a code and the other only a name; matchingRows returns indices into the
    // given list, not entries.
    const CurrencySearch search({{{"currency", "XTS"}}, {{"name", "Test Units"}}});
    EXPECT_EQ(search.matchingRows("xts"), std::vector<std::size_t>{0});
    EXPECT_EQ(search.matchingRows("test"), std::vector<std::size_t>{1});
}

// ---- the picker's list ----

TEST(CurrencyListModelTest, EmptySearchShowsTheWholeTable)
{
    CurrencyListModel model;
    EXPECT_EQ(model.listInUse(""), CurrencyTable::entries());
    // A fresh model has no stored result, and empty text reads the whole table.
    EXPECT_FALSE(model.arrFilter());
    EXPECT_EQ(model.listInUse("").front().at("currency"), "AED");
    EXPECT_EQ(model.listInUse("").back().at("currency"), "ZAR");
}

TEST(CurrencyListModelTest, FirstRowAfterSearchingPesoIsTheTablesArsEntry)
{
    CurrencyListModel model;
    model.filterCurrencies("peso");
    // entryForSelection takes the row and the current text; row 0 of the peso list is table index
    // 3.
    const auto chosen = model.entryForSelection(0, "peso");
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, CurrencyTable::entries()[3]);
    EXPECT_EQ(chosen->at("id"), "4");
    EXPECT_FALSE(model.entryForSelection(5, "peso")) << "five pesos: row 5 is outside the list";
}

TEST(CurrencyListModelTest, EmptyingTheSearchBringsBackTheWholeTable)
{
    CurrencyListModel model;
    model.filterCurrencies("peso");
    // Filtering with empty text stores an empty result instead of clearing arrFilter, yet
    // listInUse with empty text still returns all 72 entries.
    model.filterCurrencies("");
    ASSERT_TRUE(model.arrFilter());
    EXPECT_TRUE(model.arrFilter()->empty());
    EXPECT_EQ(model.listInUse("").size(), 72u);
    EXPECT_EQ(model.entryForSelection(0, "")->at("currency"), "AED");
    EXPECT_EQ(model.entryForSelection(71, "")->at("currency"), "ZAR");
    // Row 72 is one past the last row, so nothing is returned.
    EXPECT_FALSE(model.entryForSelection(72, ""));
}

TEST(CurrencyListModelTest, SearchTextThatWasNeverFilteredIsSearchedOnTheSpot)
{
    CurrencyListModel model;
    // No filterCurrencies call came first, so listInUse runs the search for "leu" itself.
    EXPECT_EQ(codesOf(model.listInUse("leu")), (std::vector<std::string>{"MDL", "MYR", "RON"}));
}

TEST(CurrencyListModelTest, EachSearchWritesItsResultToTheConsole)
{
    // The capture starts before the model exists; the count of two shows the constructor prints
    // nothing.
    platform::ConsoleCapture console;
    CurrencyListModel model;
    model.filterCurrencies("zar");
    model.filterCurrencies("zzz");
    ASSERT_EQ(console.lines().size(), 2u);
    // Each entry prints with its keys in alphabetical order, and an empty result prints as empty
    // brackets.
    EXPECT_EQ(console.lines()[0], "The search results are [[\"currency\": \"ZAR\", \"icon\": \"za\", \"id\": \"72\", "
                                  "\"name\": \"South African Rand\", \"symbol\": \"R\"]]");
    EXPECT_EQ(console.lines()[1], "The search results are []");
}

} // namespace
