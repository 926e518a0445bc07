/*
 * Tests DetailViewModel, which turns a RezOdevi record into the rows of the detail screen. Those
 * are a header with the typed number and its mask, a verdict row, and, for a valid card only, ten
 * detail rows, one per record attribute. The fixture saves a fully filled record, restarts the
 * store and fetches it back, so the model reads values that went through the store. Each test
 * calls setupRows before reading arrDetailRows, header, validity or detail. kindOfRow,
 * reuseIdentifierForRow and heightForRow are static and depend only on the row index.
 */
#include "cards/DetailViewModel.h"
#include "tests/cards/LookupStoreFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Kind = DetailViewModel::RowKind;

// Row titles for a valid card in display order: index 0 is the header, 1 the verdict, and 2 to 11
// the detail rows.
const std::vector<std::string> kValidRows{"Header",        "Valid",   "Card Brand",   "Card Category",
                                          "Card Type",     "Country", "Country Code", "Country Code3",
                                          "Currency Code", "Issuer",  "Issuer Phone", "Issuer Website"};
// An invalid card or a missing record shows only the header and the verdict.
const std::vector<std::string> kOtherRows{"Header", "Valid"};

struct ResultCase {
    std::string name;
    std::string number;
    bool valid;
    std::string mask;
};

class DetailViewModelFixture : public cardstest::LookupStoreFixture {
protected:
    // A lookup with every detail filled, read back from the store after a restart.
    std::shared_ptr<RezOdevi> storedLookup(const std::string& number, bool valid)
    {
        auto record = context().insertNewObject<RezOdevi>().value();
        record->setCardnumber(number);
        record->setValid(valid);
        record->setCardbrand("VISA");
        record->setCardcategory("CLASSIC");
        record->setCardtype("DEBIT");
        record->setCountry("UNITED STATES");
        record->setCountrycode("US");
        record->setCountrycode3("USA");
        record->setCurrencycode("USD");
        record->setIssuer("JPMORGAN CHASE BANK N.A.");
        record->setIssuerphone("+1 800 935 9935");
        record->setIssuerwebsite("https://www.chase.com");
        // The record is saved and the store restarted, so the fetch below reads from the store
        // file.
        EXPECT_TRUE(context().save().ok());
        restart();
        auto fetched = context().fetch<RezOdevi>(RezOdevi::fetchRequest());
        EXPECT_TRUE(fetched.ok());
        // Returns null unless the fetch succeeded with exactly one record. Callers assert on that,
        // so a second stored record fails the test instead of showing the wrong row.
        return fetched && fetched.value().size() == 1 ? fetched.value().front() : nullptr;
    }
};

class DetailViewModelTest : public DetailViewModelFixture, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(DetailViewModelTest, RowsHeaderAndVerdictFollowTheRecord)
{
    const ResultCase& c = GetParam();
    auto record = storedLookup(c.number, c.valid);
    ASSERT_NE(record, nullptr);
    DetailViewModel model;
    model.setupRows(record);

    EXPECT_EQ(model.arrDetailRows(), c.valid ? kValidRows : kOtherRows);
    EXPECT_EQ(model.numberOfRows(), c.valid ? 12 : 2);
    EXPECT_EQ(model.header().cardNumber, c.number) << "the number as typed, with its spaces";
    EXPECT_EQ(model.header().mask, c.mask);
    EXPECT_EQ(model.validity().title, "Valid");
    EXPECT_EQ(model.validity().detail, c.valid ? "Valid Card" : "Invalid Card");
    EXPECT_EQ(model.validity().imageName, c.valid ? "tick" : "cross");
}

// The mask fills six to eight digits out to sixteen: "1234 5678" has eight digits and "XXXX XXXX"
// adds eight more. Nine digits or more give an empty mask whatever the validity.
INSTANTIATE_TEST_SUITE_P(Lookups, DetailViewModelTest,
                         ::testing::Values(ResultCase{"sixValid", "1234 56", true, "XX XXXX XXXX"},
                                           ResultCase{"sevenValid", "1234 567", true, "X XXXX XXXX"},
                                           ResultCase{"eightValid", "1234 5678", true, "XXXX XXXX"},
                                           ResultCase{"nineValid", "1234 5678 9", true, ""},
                                           ResultCase{"thirteenValid", "1234 5678 9012 3", true, ""},
                                           ResultCase{"sixInvalid", "1234 56", false, "XX XXXX XXXX"},
                                           ResultCase{"eightInvalid", "1234 5678", false, "XXXX XXXX"},
                                           ResultCase{"nineInvalid", "1234 5678 9", false, ""}),
                         [](const ::testing::TestParamInfo<ResultCase>& info) { return info.param.name; });

class DetailViewModelRows : public DetailViewModelFixture {};

TEST_F(DetailViewModelRows, EachDetailRowShowsTheAttributeItsTitleNames)
{
    DetailViewModel model;
    model.setupRows(storedLookup("4111 1111", true));
    const std::vector<std::pair<std::string, std::string>> expected{
        {"Card Brand", "VISA"},
        {"Card Category", "CLASSIC"},
        {"Card Type", "DEBIT"},
        {"Country", "UNITED STATES"},
        {"Country Code", "US"},
        {"Country Code3", "USA"},
        {"Currency Code", "USD"},
        {"Issuer", "JPMORGAN CHASE BANK N.A."},
        {"Issuer Phone", "+1 800 935 9935"},
        {"Issuer Website", "https://www.chase.com"},
    };
    // Rows 2 up to numberOfRows - 1 map in order onto expected, so row 2 reads index 0. Each one
    // is a Detail row with automatic height and the shared "cardDetail" identifier.
    for (int row = 2; row < model.numberOfRows(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(DetailViewModel::kindOfRow(row), Kind::Detail);
        EXPECT_EQ(DetailViewModel::reuseIdentifierForRow(row), "cardDetail");
        EXPECT_EQ(DetailViewModel::heightForRow(row), DetailViewModel::automaticHeight);
        EXPECT_EQ(model.detail(row).title, expected[static_cast<std::size_t>(row - 2)].first);
        EXPECT_EQ(model.detail(row).detail, expected[static_cast<std::size_t>(row - 2)].second);
    }
}

TEST_F(DetailViewModelRows, HeaderAndVerdictRowsHaveTheirOwnKindsAndHeights)
{
    EXPECT_EQ(DetailViewModel::kindOfRow(0), Kind::Header);
    EXPECT_EQ(DetailViewModel::reuseIdentifierForRow(0), "cardHeader");
    // The header is the only row with a fixed height.
    EXPECT_EQ(DetailViewModel::heightForRow(0), 250);
    EXPECT_EQ(DetailViewModel::kindOfRow(1), Kind::Validity);
    EXPECT_EQ(DetailViewModel::reuseIdentifierForRow(1), "cardIsValid");
    EXPECT_EQ(DetailViewModel::heightForRow(1), DetailViewModel::automaticHeight);
}

TEST_F(DetailViewModelRows, AValueNeverStoredShowsAnEmptyDetail)
{
    // This record is saved without a restart and only its issuer is set. The valid card still gets
    // all twelve rows, and attributes never stored read back as empty strings.
    auto record = context().insertNewObject<RezOdevi>().value();
    record->setCardnumber("5500 00");
    record->setValid(true);
    record->setIssuer("ONLY ISSUER");
    ASSERT_TRUE(context().save().ok());
    DetailViewModel model;
    model.setupRows(record);
    ASSERT_EQ(model.numberOfRows(), 12);
    EXPECT_EQ(model.detail(10).title, "Issuer Phone");
    EXPECT_EQ(model.detail(10).detail, "");
    EXPECT_EQ(model.detail(9).detail, "ONLY ISSUER");
}

TEST_F(DetailViewModelRows, AnInvalidCardHasNoDetailRowsWhateverItHolds)
{
    DetailViewModel model;
    model.setupRows(storedLookup("4111 11", false));
    EXPECT_EQ(model.arrDetailRows(), kOtherRows);
    // detail() asked for a row past the list gives an empty title instead of failing.
    EXPECT_EQ(model.detail(2).title, "") << "no row 2 to describe";
}

TEST_F(DetailViewModelRows, NoRecordShowsAnInvalidCardWithAnEmptyHeader)
{
    DetailViewModel model;
    // A null record is treated as an invalid card with no number.
    model.setupRows(nullptr);
    EXPECT_EQ(model.arrDetailRows(), kOtherRows);
    EXPECT_EQ(model.header().cardNumber, "");
    EXPECT_EQ(model.header().mask, "");
    EXPECT_EQ(model.validity().detail, "Invalid Card");
    EXPECT_EQ(model.validity().imageName, "cross");
}

TEST_F(DetailViewModelRows, ARecordWithoutANumberShowsAnEmptyHeader)
{
    // The record is never saved and has no card number, so both the header text and the mask fall
    // back to empty.
    auto record = context().insertNewObject<RezOdevi>().value();
    record->setValid(true);
    DetailViewModel model;
    model.setupRows(record);
    EXPECT_EQ(model.header().cardNumber, "");
    EXPECT_EQ(model.header().mask, "");
}

} // namespace
