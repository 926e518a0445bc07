/*
 * Drives DetailViewController on a live navigation stack. Each test stores a lookup record, opens
 * the result screen through ScreenOperations::showCardDetails over the home screen, lets the
 * navigation settle and lays out the table. Cells are fetched after their row has been scrolled
 * into view, then read through the labels and image views they expose. The checks cover the row
 * count, the header number and mask, the verdict cell, row heights fitted to content,
 * accessibility names, the back button, and a screen opened with no record at all.
 */
#include "cards/DetailViewController.h"
#include "cards/CardDetailCell.h"
#include "cards/CardDetailValidCell.h"
#include "cards/CardHeaderCell.h"
#include "cards/ScreenOperations.h"
#include "platform/core/Haptics.h"
#include "tests/cards/CardScreensFixture.h"

#include <QLabel>
#include <QPushButton>

#include <string>
#include <vector>

namespace {

using platform::IndexPath;

class DetailViewControllerFixture : public cardstest::CardScreensFixture {
protected:
    // Opens the result screen over the card screen, as a finished lookup does.
    DetailViewController* openDetails(std::shared_ptr<RezOdevi> record)
    {
        // settle(nav) lets the push finish before topViewController is read, and layoutIfNeeded
        // then gives the table its rows and heights. EXPECT_NE is used because gtest's ASSERT
        // macros only work in functions returning void, so each caller asserts on the returned
        // pointer instead.
        ScreenOperations::showCardDetails(std::move(record), *home);
        settle(nav);
        auto* details = qobject_cast<DetailViewController*>(nav->topViewController());
        EXPECT_NE(details, nullptr);
        if (details)
            details->tblView->layoutIfNeeded();
        return details;
    }

    template <typename Cell> static Cell* cellAt(DetailViewController* details, int row)
    {
        // The row is scrolled into view and laid out before its cell is asked for. qobject_cast
        // yields null when the cell there is of another type, and every caller asserts against
        // that.
        details->tblView->scrollToRowAtIndexPath({0, row}, platform::TableView::ScrollPosition::Top);
        details->tblView->layoutIfNeeded();
        return qobject_cast<Cell*>(details->tblView->cellForRowAtIndexPath({0, row}));
    }
};

// number is the card text as typed, with its spaces, and mask is the placeholder text expected
// beside it in the header.
struct ScreenCase {
    std::string name;
    std::string number;
    bool valid;
    QString mask;
};

class DetailViewControllerTest : public DetailViewControllerFixture,
                                 public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(DetailViewControllerTest, ShowsNumberMaskVerdictAndDetails)
{
    const ScreenCase& c = GetParam();
    auto record = storeLookup(c.number, c.valid);
    DetailViewController* details = openDetails(record);
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->cardDetails, record) << "the record is shared, not copied";
    EXPECT_FALSE(nav->isNavigationBarHidden());
    // The bar's shadow image must be present and empty; an absent optional would compare unequal.
    EXPECT_EQ(nav->navigationBar()->shadowImage(), std::optional<QImage>(QImage()));
    // The screen is settled before the "top" capture, so the image is taken of the settled screen.
    settleForScreenshot();
    screenshot(window.get(), "top");

    // Twelve rows for a valid card (header, verdict and ten details) and two for an invalid one.
    // The table and the controller's arrDetailRows must report the same count.
    const int rows = c.valid ? 12 : 2;
    ASSERT_EQ(details->tblView->numberOfRowsInSection(0), rows);
    EXPECT_EQ(static_cast<int>(details->arrDetailRows().size()), rows);

    auto* header = cellAt<CardHeaderCell>(details, 0);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->lblCardNumber->text(), QString::fromStdString(c.number));
    EXPECT_EQ(header->lblCardPlaceholder->text(), c.mask);
    // The header row has a fixed 250 height, unlike the content-fitted rows below it.
    EXPECT_EQ(details->tblView->rectForRowAtIndexPath({0, 0}).height(), 250);

    auto* validity = cellAt<CardDetailValidCell>(details, 1);
    ASSERT_NE(validity, nullptr);
    EXPECT_EQ(validity->lblTitle->text(), "Valid");
    EXPECT_EQ(validity->lblDetail->text(), c.valid ? "Valid Card" : "Invalid Card");
    const QSize iconSize = validity->imgIcon->maximumSize();
    // Compares pixels with the named asset scaled to the icon's maximum size, so the choice of
    // tick or cross follows the validity flag.
    EXPECT_EQ(validity->imgIcon->pixmap().toImage(), assetImage(c.valid ? "tick" : "cross", iconSize));
    // fittingHeight at the viewport width is the height the cell's content needs. Equality shows
    // the row is sized automatically rather than given a fixed height.
    EXPECT_EQ(details->tblView->rectForRowAtIndexPath({0, 1}).height(),
              validity->fittingHeight(details->tblView->viewport()->width()))
        << "sized to its content";

    if (c.valid) {
        // Rows 10 and 11 are the last two detail rows. Reaching them scrolls the table, so the
        // "end" capture shows its bottom.
        auto* phone = cellAt<CardDetailCell>(details, 10);
        ASSERT_NE(phone, nullptr);
        EXPECT_EQ(phone->lblTitle->text(), "Issuer Phone");
        EXPECT_EQ(phone->lblDetail->text(), "+1 800 935 9935");
        auto* website = cellAt<CardDetailCell>(details, 11);
        ASSERT_NE(website, nullptr);
        EXPECT_EQ(website->lblTitle->text(), "Issuer Website");
        EXPECT_EQ(website->lblDetail->text(), "https://www.chase.com");
        screenshot(window.get(), "end");
    }
}

// For six to eight digits the mask fills the number out to sixteen: "1234 56" has six digits and
// "XX XXXX XXXX" adds ten. From nine digits on the mask is empty, for valid and invalid cards
// alike.
INSTANTIATE_TEST_SUITE_P(Lookups, DetailViewControllerTest,
                         ::testing::Values(ScreenCase{"sixValid", "1234 56", true, "XX XXXX XXXX"},
                                           ScreenCase{"sevenValid", "1234 567", true, "X XXXX XXXX"},
                                           ScreenCase{"eightValid", "1234 5678", true, "XXXX XXXX"},
                                           ScreenCase{"nineValid", "1234 5678 9", true, ""},
                                           ScreenCase{"sixInvalid", "1234 56", false, "XX XXXX XXXX"},
                                           ScreenCase{"thirteenInvalid", "1234 5678 9012 3", false, ""}),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) { return info.param.name; });

class DetailViewControllerScreen : public DetailViewControllerFixture {};

// The back button carries a spoken name, and each cell outlet must expose its objectName as its
// accessibleDescription.
TEST_F(DetailViewControllerScreen, OutletsAreNamedForAssistiveTechnology)
{
    DetailViewController* details = openDetails(storeLookup("4111 11", true));
    ASSERT_NE(details, nullptr);
    auto* back = details->findChild<QPushButton*>("btnBack");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->accessibleName(), "Back");
    EXPECT_EQ(details->tblView->accessibleDescription(), "tblView");
    auto* header = cellAt<CardHeaderCell>(details, 0);
    ASSERT_NE(header, nullptr);
    for (QWidget* outlet :
         {static_cast<QWidget*>(header->lblCardNumber), static_cast<QWidget*>(header->lblCardPlaceholder)})
        EXPECT_EQ(outlet->accessibleDescription(), outlet->objectName());
    auto* validity = cellAt<CardDetailValidCell>(details, 1);
    ASSERT_NE(validity, nullptr);
    for (QWidget* outlet : {static_cast<QWidget*>(validity->lblTitle), static_cast<QWidget*>(validity->lblDetail),
                            static_cast<QWidget*>(validity->imgIcon)})
        EXPECT_EQ(outlet->accessibleDescription(), outlet->objectName());
}

TEST_F(DetailViewControllerScreen, ALongValueMakesItsRowTaller)
{
    auto record = storeLookup("4111 11", true);
    // The long issuer wraps onto several lines, so row 9 grows taller than row 8. Clearing
    // issuerphone leaves row 10 with no value.
    record->setIssuer("A BANK WHOSE NAME IS FAR TOO LONG TO FIT ON ONE LINE OF A PHONE SCREEN, SO IT WRAPS");
    record->setIssuerphone(std::nullopt);
    DetailViewController* details = openDetails(record);
    ASSERT_NE(details, nullptr);
    EXPECT_GT(details->tblView->rectForRowAtIndexPath({0, 9}).height(),
              details->tblView->rectForRowAtIndexPath({0, 8}).height());
    const int width = details->tblView->viewport()->width();
    // Rows 8, 9 and 10 (short, wrapped and empty) must each match their own fitted height at the
    // viewport width.
    for (int row : {8, 9, 10}) {
        auto* cell = cellAt<CardDetailCell>(details, row);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(details->tblView->rectForRowAtIndexPath({0, row}).height(), cell->fittingHeight(width))
            << "row " << row << " is sized to its content";
    }
    EXPECT_EQ(cellAt<CardDetailCell>(details, 10)->lblDetail->text(), "") << "a value the record lacks is empty";
    EXPECT_EQ(details->tblView->rectForRowAtIndexPath({0, 10}).height(),
              details->tblView->rectForRowAtIndexPath({0, 8}).height())
        << "an empty value keeps the row's height";
    screenshot(window.get(), "long_issuer");
}

TEST_F(DetailViewControllerScreen, EveryLoadAsksForAReview)
{
    // The count is read first so that requests from earlier screens do not matter. Each load of a
    // result screen then adds exactly one.
    const int before = services().reviewPrompt().requests();
    openDetails(storeLookup("4111 11", true));
    openDetails(storeLookup("5500 00", false));
    EXPECT_EQ(services().reviewPrompt().requests(), before + 2);
    // The second result screen is pushed above the first rather than replacing it, so the stack
    // holds home plus two.
    EXPECT_EQ(nav->viewControllers().size(), 3) << "two result screens, one above the other";
}

TEST_F(DetailViewControllerScreen, BackPopsAndHidesTheBar)
{
    DetailViewController* details = openDetails(storeLookup("4111 11", true));
    ASSERT_NE(details, nullptr);
    // The button is found by its object name. After the click and settling, home is back on top
    // and the bar is hidden again.
    QTest::mouseClick(details->findChild<QPushButton*>("btnBack"), Qt::LeftButton);
    settle(nav);
    EXPECT_EQ(nav->topViewController(), home);
    EXPECT_TRUE(nav->isNavigationBarHidden());
}

TEST_F(DetailViewControllerScreen, WithoutARecordItShowsAnInvalidCard)
{
    // A null record still opens a screen, with an empty header, the invalid verdict and only two
    // rows.
    DetailViewController* details = openDetails(nullptr);
    ASSERT_NE(details, nullptr);
    ASSERT_EQ(details->tblView->numberOfRowsInSection(0), 2);
    auto* header = cellAt<CardHeaderCell>(details, 0);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->lblCardNumber->text(), "");
    EXPECT_EQ(header->lblCardPlaceholder->text(), "");
    auto* validity = cellAt<CardDetailValidCell>(details, 1);
    ASSERT_NE(validity, nullptr);
    EXPECT_EQ(validity->lblDetail->text(), "Invalid Card");
}

} // namespace
