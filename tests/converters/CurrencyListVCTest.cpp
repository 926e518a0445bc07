/*
 * Drives the currency picker through a real window. SetUp puts an empty root controller on screen.
 * Each fixture test then calls open, which presents the storyboard scene over that controller, and
 * works with the table view, search field and buttons. Tests check what the selection callback
 * received and whether the sheet went away. open must run before any helper that reads picker,
 * because every helper dereferences it. The callback records each entry and whether the sheet was
 * still presented at that moment. The CurrencyFlags tests check the flag assets alone, without a
 * window.
 */
#include "converters/CurrencyListVC.h"
#include "converters/CurrencyCell.h"
#include "converters/CurrencyTable.h"
#include "main/ScreenRegistry.h"
#include "platform/qt/AssetCatalog.h"
#include "platform/qt/Storyboard.h"
#include "platform/qt/navigation/NavigationController.h"
#include "platform/qt/navigation/PhoneWindow.h"
#include "tests/support/UiTest.h"

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTest>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Codes = std::vector<QString>;

// The currency picker presented as the converter presents it: the scene
// "rootNavCurrency" as a page sheet with two detents, over a plain screen.
class CurrencyListVCTest : public testsupport::UiTest {
protected:
    // Runs once for the whole suite, ahead of every SetUp, so each later storyboard lookup in open
    // runs after it.
    static void SetUpTestSuite() { registerApplicationClasses(); }

    void SetUp() override
    {
        UiTest::SetUp();
        window = std::make_unique<platform::PhoneWindow>();
        presenter = new platform::ViewController;
        window->setRootViewController(presenter);
        window->show();
        window->activateWindow();
        // Presentation and the focus wait in open need an active window; a fatal failure here
        // makes gtest skip the test body instead of letting it time out later.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // With withCallback false, selectedCounrtyCallback is left unset so a test can see what a tap
    // does when nothing receives the choice.
    void open(bool withCallback = true)
    {
        auto board = platform::Storyboard::storyboardWithName("Main");
        ASSERT_NE(board, nullptr);
        sheet = board->instantiateViewControllerWithIdentifier("rootNavCurrency");
        auto* nav = qobject_cast<platform::NavigationController*>(sheet);
        ASSERT_NE(nav, nullptr) << "the scene is a navigation controller";
        // The identifier names the navigation wrapper, so the picker is reached as its top screen.
        picker = qobject_cast<CurrencyListVC*>(nav->topViewController());
        ASSERT_NE(picker, nullptr) << "whose top screen is the currency picker";
        if (withCallback) {
            // Each call appends one element to both vectors in step: the entry and whether the
            // sheet was still the presented controller when the callback ran.
            picker->selectedCounrtyCallback = [this](const std::optional<CurrencyEntry>& entry) {
                chosen.push_back(entry);
                presentedAtCallback.push_back(presenter->presentedViewController() == sheet);
            };
        }
        sheet->setModalPresentationStyle(platform::ViewController::PresentationStyle::PageSheet);
        sheet->setSheetDetents(
            {platform::ViewController::SheetDetent::Medium, platform::ViewController::SheetDetent::Large});
        presenter->presentViewController(sheet, true);
        // Presentation is animated; focus reaching the search field is the sign that the sheet is
        // up and ready for typing, and processEvents then drains what the focus change queued.
        ASSERT_TRUE(waitFor([&] { return picker->searchBar->textField()->hasFocus(); }));
        processEvents();
    }

    void search(const QString& text)
    {
        QLineEdit* field = picker->searchBar->textField();
        // Clearing first makes each call replace the search text rather than append to it.
        field->clear();
        // The test's key clicks know no accents; those are typed as an input method would.
        bool ascii = true;
        // Any code point at or above 0x80 makes the whole string go in through insert, so a name
        // with a combining accent arrives as one edit instead of key clicks the test can't type.
        for (QChar c : text)
            ascii = ascii && c.unicode() < 0x80;
        if (ascii)
            QTest::keyClicks(field, text);
        else
            field->insert(text);
    }

    CurrencyCell* cellAt(int row) const
    {
        // Scrolling the row into view and forcing layout lets the table build its cell; the lookup
        // can still yield null, which callers check.
        platform::TableView& table = *picker->tblView;
        table.scrollToRowAtIndexPath({0, row}, platform::TableView::ScrollPosition::None);
        table.layoutIfNeeded();
        return qobject_cast<CurrencyCell*>(table.cellForRowAtIndexPath({0, row}));
    }

    // The codes of the rows as the user reads them, scrolling each into view.
    Codes shownCodes() const
    {
        Codes codes;
        for (int row = 0; row < picker->tblView->numberOfRowsInSection(0); ++row) {
            CurrencyCell* cell = cellAt(row);
            // A missing cell is recorded as a marker instead of being skipped, so a gap shows up
            // as a wrong code rather than a shorter list.
            codes.push_back(cell ? cell->lblSymbol->text() : QStringLiteral("<no cell>"));
        }
        return codes;
    }

    void tapRow(int row)
    {
        platform::TableView& table = *picker->tblView;
        // Called only for its scrolling; the returned cell is not needed.
        cellAt(row);
        // The row rectangle is in content coordinates, so the scroll offset is subtracted to get a
        // viewport point: row 10 at 60 high has its centre at y 630, and at offset 540 the click
        // lands at y 90.
        const QPoint centre = table.rectForRowAtIndexPath({0, row}).center() - QPoint(0, table.contentOffset());
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, centre);
    }

    bool sheetClosed()
    {
        // The QPointer nulls itself when the sheet is deleted, so closed means both no presented
        // controller and the sheet object gone.
        QPointer<platform::ViewController> watched = sheet;
        return waitFor([&] { return !presenter->presentedViewController() && !watched; });
    }

    static QImage flag(const QString& icon, const QSize& size, qreal scale = 1)
    {
        // Renders the catalog image for an icon at a given size and device scale, the reference
        // that cell images are compared with pixel for pixel.
        return platform::AssetCatalog::shared().imageNamed(icon).pixmap(size, scale).toImage();
    }

    std::unique_ptr<platform::PhoneWindow> window;
    platform::ViewController* presenter = nullptr;
    platform::ViewController* sheet = nullptr;
    CurrencyListVC* picker = nullptr;
    // One element per callback call, in call order; empty means the callback never ran.
    std::vector<std::optional<CurrencyEntry>> chosen;
    std::vector<bool> presentedAtCallback;
};

// ---- what the list shows -------------------------------------------------------

TEST_F(CurrencyListVCTest, AnEmptySearchShowsAll72InTableOrderEachRow60High)
{
    open();
    const Codes codes = shownCodes();
    ASSERT_EQ(codes.size(), 72u);
    EXPECT_EQ(codes.front(), "AED");
    EXPECT_EQ(codes.back(), "ZAR");
    // Every row must equal the table entry at the same index, not just the two ends.
    for (std::size_t i = 0; i < codes.size(); ++i)
        EXPECT_EQ(codes[i].toStdString(), CurrencyTable::entries()[i].at("currency"));
    // The first, middle and last rows sample the fixed 60-point height.
    for (int row : {0, 35, 71})
        EXPECT_EQ(picker->tblView->rectForRowAtIndexPath({0, row}).height(), 60);
    // No search has been typed, so arrFilter has no value, unlike after a search that was later
    // cleared.
    EXPECT_FALSE(picker->arrFilter().has_value());
    // shownCodes left the table scrolled to the last row, so it is scrolled back before the
    // screenshot.
    picker->tblView->scrollToRowAtIndexPath({0, 0}, platform::TableView::ScrollPosition::Top);
    screenshot(window.get(), "all");
}

struct SearchCase {
    const char* name;
    QString text;
    Codes expected;
};

// Each SearchCase becomes one test, named by its name field through the lambda in the
// instantiation.
class CurrencyListSearch : public CurrencyListVCTest, public testing::WithParamInterface<SearchCase> {};

TEST_P(CurrencyListSearch, ShowsTheMatchesInTableOrder)
{
    open();
    search(GetParam().text);
    EXPECT_EQ(shownCodes(), GetParam().expected);
    // After any search, even one with no matches, arrFilter holds exactly the rows shown.
    ASSERT_TRUE(picker->arrFilter().has_value());
    EXPECT_EQ(picker->arrFilter()->size(), GetParam().expected.size());
}

// The eight currencies these cases expect for "dollar", in table order; case and a leading blank
// do not change them.
const Codes kDollars{"AUD", "CAD", "FJD", "HKD", "NZD", "SGD", "TWD", "USD"};

// The accented cases reach the field through insert in search. The plain "colon" finds nothing, so
// accents are not stripped, while the combining form finds the same row as the precomposed one.
INSTANTIATE_TEST_SUITE_P(
    Texts, CurrencyListSearch,
    testing::Values(SearchCase{"dollarLower", "dollar", kDollars}, SearchCase{"dollarUpper", "DOLLAR", kDollars},
                    SearchCase{"dollarMixed", "dOlLaR", kDollars},
                    SearchCase{"dollarWithALeadingBlank", " dollar", kDollars},
                    SearchCase{"usByNameThenCode", "us", {"AUD", "RUB", "USD"}},
                    SearchCase{"leu", "leu", {"MDL", "MYR", "RON"}}, SearchCase{"colonWithoutItsAccent", "colon", {}},
                    SearchCase{"colonWithItsAccent", QString::fromUtf8("col\xC3\xB3n"), {"CRC"}},
                    SearchCase{"colonWithACombiningAccent", QString::fromUtf8("colo\xCC\x81n"), {"CRC"}},
                    SearchCase{"byCode", "jpy", {"JPY"}}, SearchCase{"nothing", "xyz", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CurrencyListVCTest, NoMatchLeavesAnEmptyListThatCancelCloses)
{
    open();
    search("xyz");
    EXPECT_TRUE(shownCodes().empty());
    screenshot(window.get(), "no_match");
    // A tap where the first row would be chooses nothing.
    QTest::mouseClick(picker->tblView->viewport(), Qt::LeftButton, {}, QPoint(100, 30));
    // The empty list has no row under the tap, so the callback never ran.
    EXPECT_TRUE(chosen.empty());
    // The cancel button is found by object name and clicked directly.
    QTest::mouseClick(picker->findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
    EXPECT_TRUE(sheetClosed());
}

TEST_F(CurrencyListVCTest, TheRowsShowNameCodeAndTheFlagOfTheirIcon)
{
    open();
    // Row 68 holds USD in table order; cellAt scrolls it into view.
    CurrencyCell* usd = cellAt(68);
    ASSERT_NE(usd, nullptr);
    EXPECT_EQ(usd->lblName->text(), "United States Dollar");
    EXPECT_EQ(usd->lblSymbol->text(), "USD");
    // The reference flag is rendered at the cell's own image size so the two images can be
    // compared exactly.
    const QSize size = usd->imgCountryLogo->size();
    EXPECT_EQ(usd->imgCountryLogo->image().pixmap(size).toImage(), flag("us", size));
    EXPECT_EQ(usd->accessibleName(), "United States Dollar (USD)");
    // Each outlet's accessible description is its own object name.
    for (const char* outlet : {"lblName", "lblSymbol", "imgCountryLogo"})
        EXPECT_EQ(usd->findChild<QWidget*>(outlet)->accessibleDescription(), outlet);

    CurrencyCell* sek = cellAt(61);
    ASSERT_NE(sek, nullptr);
    EXPECT_EQ(sek->lblSymbol->text(), "SEK");
    EXPECT_EQ(sek->imgCountryLogo->image().pixmap(size).toImage(), flag("ru", size)) << "the table's icon, as it is";

    // Row 20 holds the euro, whose icon is a shared flag rather than a country code.
    CurrencyCell* eur = cellAt(20);
    ASSERT_NE(eur, nullptr);
    EXPECT_EQ(eur->imgCountryLogo->image().pixmap(size).toImage(), flag("european_union", size));
    screenshot(window.get(), "flags");
}

TEST(CurrencyFlags, EveryIconOfTheTableHasAFlag)
{
    // Checks every icon in the table, not only rows the UI tests open; the message names the
    // currency and icon that failed.
    for (const CurrencyEntry& entry : CurrencyTable::entries())
        EXPECT_FALSE(platform::AssetCatalog::shared().imageNamed(QString::fromStdString(entry.at("icon"))).isNull())
            << entry.at("currency") << " " << entry.at("icon");
}

TEST(CurrencyFlags, AreDrawnFromTheirVectorsAtEveryScale)
{
    // Drawn at twice the size, a flag is the vector drawn at that size, not an
    // enlarged small picture.
    const QSize size(36, 27);
    const QImage doubled = platform::AssetCatalog::shared().imageNamed("gb").pixmap(size, 2.0).toImage();
    // At scale 2 the pixmap's pixels double the logical size, 36x27 becoming 72x54.
    ASSERT_EQ(doubled.size(), size * 2);
    QImage direct(size * 2, QImage::Format_ARGB32_Premultiplied);
    direct.fill(Qt::transparent);
    {
        QPainter painter(&direct);
        painter.setRenderHint(QPainter::Antialiasing);
        QSvgRenderer(QStringLiteral("/usr/share/iso-flags-svg/country-4x3/gb.svg"))
            .render(&painter, QRectF(QPointF(0, 0), size * 2));
    }
    // The catalog image is converted to the reference's pixel format before the comparison.
    EXPECT_EQ(doubled.convertToFormat(QImage::Format_ARGB32_Premultiplied), direct);
}

TEST_F(CurrencyListVCTest, ARowWhoseFlagIsMissingStillShowsNameAndCode)
{
    open();
    CurrencyCell* cell = cellAt(0);
    ASSERT_NE(cell, nullptr);
    // Reconfigures row 0's live cell with an entry whose icon name has no asset; the labels still
    // fill while the image stays null.
    cell->configureCurrencyCell({{"id", "73"}, {"currency", "XTS"}, {"name", "Test Money"}, {"icon", "zz"}});
    EXPECT_EQ(cell->lblName->text(), "Test Money");
    EXPECT_EQ(cell->lblSymbol->text(), "XTS");
    EXPECT_TRUE(cell->imgCountryLogo->image().isNull());
}

// ---- choosing ----------------------------------------------------------------------

TEST_F(CurrencyListVCTest, ATapHandsTheEntryToTheCallbackThenCloses)
{
    open();
    search("peso");
    // Five pesos in table order, with ARS first.
    EXPECT_EQ(shownCodes(), (Codes{"ARS", "CLP", "COP", "MXN", "PHP"}));
    tapRow(0);
    ASSERT_EQ(chosen.size(), 1u);
    ASSERT_TRUE(chosen[0].has_value());
    // The callback receives the whole table entry at index 3, whose id is "4".
    EXPECT_EQ(*chosen[0], CurrencyTable::entries()[3]);
    EXPECT_EQ(chosen[0]->at("id"), "4");
    EXPECT_EQ(presentedAtCallback, std::vector<bool>{true}) << "the callback runs before the sheet closes";
    EXPECT_TRUE(sheetClosed());
}

TEST_F(CurrencyListVCTest, EmptyingTheSearchBringsBackTheWholeTable)
{
    open();
    search("peso");
    // The field is cleared directly, not through search, so no key events are sent.
    picker->searchBar->textField()->clear();
    const Codes codes = shownCodes();
    EXPECT_EQ(codes.size(), 72u);
    EXPECT_TRUE(picker->arrFilter().has_value() && picker->arrFilter()->empty())
        << "the last search result is kept, empty";
    // Row 1 of the restored list is AFN, so the tap maps into the full table rather than the stale
    // peso result.
    tapRow(1);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0]->at("currency"), "AFN");
    EXPECT_TRUE(sheetClosed());
}

// name is both the expected button caption and the test name; button is the object name to look
// up.
struct CloseCase {
    const char* name;
    const char* button;
};

class CurrencyListClose : public CurrencyListVCTest, public testing::WithParamInterface<CloseCase> {};

TEST_P(CurrencyListClose, ClosesWithoutCallingTheCallback)
{
    open();
    auto* button = picker->findChild<QPushButton*>(GetParam().button);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), GetParam().name);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(sheetClosed());
    EXPECT_TRUE(chosen.empty());
}

INSTANTIATE_TEST_SUITE_P(Buttons, CurrencyListClose,
                         testing::Values(CloseCase{"Cancel", "btnCancel"}, CloseCase{"Done", "btnDone"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CurrencyListVCTest, WithoutACallbackATapOnlyCloses)
{
    open(false);
    // With no callback set, the tap must still dismiss the sheet and leave chosen untouched.
    tapRow(0);
    EXPECT_TRUE(sheetClosed());
    EXPECT_TRUE(chosen.empty());
}

TEST_F(CurrencyListVCTest, EscapeClosesWithoutAChoice)
{
    open();
    // Escape goes to the focused search field, and the sheet closes without a choice.
    QTest::keyClick(picker->searchBar->textField(), Qt::Key_Escape);
    EXPECT_TRUE(sheetClosed());
    EXPECT_TRUE(chosen.empty());
}

} // namespace
