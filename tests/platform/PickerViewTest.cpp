/*
 * Tests the picker widget against a two-wheel clock model that serves as both its data source and
 * its delegate. The model records every selection the picker reports. Each test gets a fresh,
 * shown picker from SetUp. It then drives the picker from code, with wheel events, mouse drags,
 * keys or the accessibility interface, and checks the selected rows and the exact list of reported
 * choices. The last test checks the search bar on its own by collecting each text it signals.
 */
#include "platform/qt/views/PickerView.h"
#include "platform/qt/views/PickerViewDataSource.h"
#include "platform/qt/views/PickerViewDelegate.h"
#include "platform/qt/views/PickerViewRow.h"
#include "platform/qt/views/SearchBar.h"
#include "tests/support/UiTest.h"

#include <QAccessible>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <utility>
#include <vector>

namespace {

using platform::PickerView;

// Two wheels: hours (0-23) and minutes in fives (0-55); the delegate notes every choice.
class ClockWheels : public platform::PickerViewDataSource, public platform::PickerViewDelegate {
public:
    int numberOfComponentsInPickerView(PickerView&) override { return 2; }
    // The hour count is read from a mutable field so a test can shrink it and reload. Minutes
    // always have 12 rows.
    int numberOfRowsInComponent(PickerView&, int component) override { return component == 0 ? hours : 12; }
    QString titleForRow(PickerView&, int row, int component) override
    {
        // Minute rows show five times their index, so row 3 of wheel 1 reads 15.
        return QString::number(component == 0 ? row : row * 5);
    }
    std::optional<AttributedTitle> attributedTitleForRow(PickerView& picker, int row, int component) override
    {
        // Minutes get no attributed title, so the picker falls back to the plain title with no
        // colour. Hours get a dark blue title with " h" appended, so row 3 becomes "3 h".
        if (component == 1)
            return std::nullopt;
        return AttributedTitle{titleForRow(picker, row, component) + " h", Qt::darkBlue};
    }
    // Stores (component, row) pairs in arrival order so tests can compare the whole sequence of
    // notifications.
    void didSelectRow(PickerView&, int row, int component) override { chosen.emplace_back(component, row); }

    int hours = 24;
    std::vector<std::pair<int, int>> chosen;
};

class PickerViewTest : public testsupport::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        picker = std::make_unique<PickerView>();
        picker->resize(300, 170);
        picker->setDelegate(&wheels);
        picker->setDataSource(&wheels);
        picker->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(picker.get()));
    }

    QPoint middleOf(int component) const
    {
        // This is the centre of a wheel if the two wheels split the width evenly. For the 300 by
        // 170 picker, component 0 gives (75, 85) and component 1 gives (225, 85).
        return {picker->width() / 4 + component * picker->width() / 2, picker->height() / 2};
    }

    ClockWheels wheels;
    std::unique_ptr<PickerView> picker;
};

TEST_F(PickerViewTest, ReadsItsWheelsAndTitlesFromTheScreen)
{
    EXPECT_EQ(picker->numberOfComponents(), 2);
    EXPECT_EQ(picker->numberOfRowsInComponent(0), 24);
    EXPECT_EQ(picker->numberOfRowsInComponent(1), 12);
    EXPECT_EQ(picker->selectedRowInComponent(0), 0);
    // A component past the last one reports -1.
    EXPECT_EQ(picker->selectedRowInComponent(2), -1);
    EXPECT_EQ(picker->viewForRow(3, 0)->title(), "3 h") << "the coloured title wins";
    EXPECT_EQ(picker->viewForRow(3, 0)->titleColor(), QColor(Qt::darkBlue));
    EXPECT_EQ(picker->viewForRow(3, 1)->title(), "15");
    EXPECT_FALSE(picker->viewForRow(3, 1)->titleColor().isValid());
    // Row 12 is one past the last minute row, so no row view is returned.
    EXPECT_EQ(picker->viewForRow(12, 1), nullptr);
}

TEST_F(PickerViewTest, ChoosingInCodeTellsNoOne)
{
    picker->selectRow(7, 0, false);
    // Row 99 lies beyond the 24 hours and leaves row 7 selected.
    picker->selectRow(99, 0, false);
    EXPECT_EQ(picker->selectedRowInComponent(0), 7);
    EXPECT_TRUE(picker->viewForRow(7, 0)->isSelected());
    EXPECT_FALSE(picker->viewForRow(0, 0)->isSelected());
    // Selecting from code never reaches didSelectRow.
    EXPECT_TRUE(wheels.chosen.empty());
}

TEST_F(PickerViewTest, EachWheelTurnsOnItsOwn)
{
    // A delta of -240 is two 120-unit notches downward, aimed at the minutes wheel.
    QWheelEvent notch(middleOf(1), picker->mapToGlobal(middleOf(1)), {}, {0, -240}, Qt::NoButton, {}, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(picker.get(), &notch);
    EXPECT_EQ(picker->selectedRowInComponent(1), 2) << "two notches, two rows";
    EXPECT_EQ(picker->selectedRowInComponent(0), 0);
    // Half a notch turns nothing yet; the other half completes it.
    QWheelEvent half(middleOf(0), picker->mapToGlobal(middleOf(0)), {}, {0, -60}, Qt::NoButton, {}, Qt::NoScrollPhase,
                     false);
    // A delta of -60 is half a notch. The picker must carry the remainder so that the second half
    // completes one step.
    QApplication::sendEvent(picker.get(), &half);
    EXPECT_EQ(picker->selectedRowInComponent(0), 0);
    QApplication::sendEvent(picker.get(), &half);
    EXPECT_EQ(picker->selectedRowInComponent(0), 1);
    // Only the two completed steps are reported, in order: minutes to row 2, then hours to row 1.
    EXPECT_EQ(wheels.chosen, (std::vector<std::pair<int, int>>{{1, 2}, {0, 1}}));
}

TEST_F(PickerViewTest, ADragPastTheEndRestsOnTheLastRowAndAReturnChoosesNothing)
{
    const QPoint start = middleOf(1);
    QTest::mousePress(picker.get(), Qt::LeftButton, {}, start);
    // The small move starts the drag. The next move goes 40 row heights up, far past the 12 minute
    // rows.
    QTest::mouseMove(picker.get(), start - QPoint(0, 40));
    QTest::mouseMove(picker.get(), start - QPoint(0, 40 * picker->rowHeight()));
    QTest::mouseRelease(picker.get(), Qt::LeftButton, {}, start - QPoint(0, 40 * picker->rowHeight()));
    // The overshoot is clamped to the last row, 11.
    EXPECT_EQ(picker->selectedRowInComponent(1), 11);
    wheels.chosen.clear();
    QTest::mousePress(picker.get(), Qt::LeftButton, {}, start);
    // A 12-pixel drag back down is expected to leave row 11 selected without any delegate call.
    QTest::mouseMove(picker.get(), start + QPoint(0, 10));
    QTest::mouseMove(picker.get(), start + QPoint(0, 12));
    QTest::mouseRelease(picker.get(), Qt::LeftButton, {}, start + QPoint(0, 12));
    EXPECT_EQ(picker->selectedRowInComponent(1), 11);
    EXPECT_TRUE(wheels.chosen.empty());
}

TEST_F(PickerViewTest, TheKeyboardStepsAndMovesBetweenWheels)
{
    picker->setFocus();
    QTest::keyClick(picker.get(), Qt::Key_Down);
    QTest::keyClick(picker.get(), Qt::Key_Down);
    QTest::keyClick(picker.get(), Qt::Key_Right);
    QTest::keyClick(picker.get(), Qt::Key_End);
    QTest::keyClick(picker.get(), Qt::Key_Up);
    QTest::keyClick(picker.get(), Qt::Key_Left);
    QTest::keyClick(picker.get(), Qt::Key_Home);
    EXPECT_EQ(picker->selectedRowInComponent(0), 0);
    EXPECT_EQ(picker->selectedRowInComponent(1), 10);
    // Trace: two Downs move hours to 1 and then 2. Right switches to minutes, End goes to 11 and
    // Up to 10. Left switches back to hours and Home goes to 0. Each of these steps is reported.
    EXPECT_EQ(wheels.chosen, (std::vector<std::pair<int, int>>{{0, 1}, {0, 2}, {1, 11}, {1, 10}, {0, 0}}));
}

TEST_F(PickerViewTest, AReloadKeepsTheChosenRowWhereItStillExists)
{
    picker->selectRow(20, 0, false);
    // With 12 hours the selected row 20 no longer exists. The reload is expected to clamp it to
    // the new last row, 11.
    wheels.hours = 12;
    picker->reloadComponent(0);
    EXPECT_EQ(picker->numberOfRowsInComponent(0), 12);
    EXPECT_EQ(picker->selectedRowInComponent(0), 11);
    EXPECT_TRUE(picker->viewForRow(11, 0)->isSelected());
}

TEST_F(PickerViewTest, AScreenReaderReadsTheFocusedRowAndPressesAnother)
{
    picker->setFocus();
    QAccessibleInterface* row = QAccessible::queryAccessibleInterface(picker->viewForRow(0, 0));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(QAccessible::Name), "0 h");
    // Focusing the picker makes the selected row of the first wheel the focused accessible row.
    EXPECT_TRUE(row->state().focused);
    QAccessibleInterface* other = QAccessible::queryAccessibleInterface(picker->viewForRow(5, 1));
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->state().selected);
    ASSERT_TRUE(other->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // A press through accessibility selects the row and, unlike selectRow, notifies the delegate.
    other->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(picker->selectedRowInComponent(1), 5);
    EXPECT_TRUE(other->state().selected);
    EXPECT_EQ(wheels.chosen, (std::vector<std::pair<int, int>>{{1, 5}}));
}

// ---- search bar ------------------------------------------------------------

TEST_F(PickerViewTest, TheSearchBarReportsEveryChangeOfItsText)
{
    platform::SearchBar bar;
    bar.setPlaceholder("Search units");
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    QSignalSpy changes(&bar, &platform::SearchBar::textDidChange);
    // Typing signals once per character, giving "a" and then "ab".
    QTest::keyClicks(bar.textField(), "ab");
    bar.setText("xyz");
    QTest::keyClick(bar.textField(), Qt::Key_Backspace);
    // The clear button empties it too.
    auto* clear = bar.textField()->findChild<QToolButton*>();
    ASSERT_NE(clear, nullptr);
    QTest::mouseClick(clear, Qt::LeftButton);
    QStringList texts;
    for (const QList<QVariant>& change : changes)
        texts << change.at(0).toString();
    EXPECT_EQ(texts, (QStringList{"a", "ab", "xyz", "xy", ""}));
    EXPECT_EQ(bar.text(), "");
    EXPECT_EQ(bar.textField()->placeholderText(), "Search units");
    // The placeholder also serves as the field's accessible name.
    EXPECT_EQ(bar.textField()->accessibleName(), "Search units");
    bar.setFocus();
    // Focusing the bar is expected to pass focus to its text field.
    EXPECT_EQ(QApplication::focusWidget(), bar.textField());
}

} // namespace
