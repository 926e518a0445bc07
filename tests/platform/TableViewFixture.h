#pragma once

#include "platform/qt/table/TableView.h"
#include "tests/platform/TableViewTestSource.h"
#include "tests/platform/TestRowCell.h"
#include "tests/support/UiTest.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// Whether any captured console line contains the text.
inline bool anyLineContains(const std::vector<std::string>& lines, const std::string& part)
{
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

// A phone-sized table on screen, fed by a TableViewTestSource whose cells are counted as they are made.
class TableViewFixture : public testsupport::UiTest {
protected:
    static constexpr int kWidth = 375;
    static constexpr int kHeight = 600;

    void SetUp() override;
    void TearDown() override;

    // Sets the source's rows, shows the table and lets it lay out.
    void showRows(std::vector<std::vector<QString>> sections);
    TestRowCell* cellAt(const platform::IndexPath& indexPath);
    // Where a row's centre is on the viewport, for clicks.
    QPoint viewportCentre(const platform::IndexPath& indexPath);
    void clickRow(const platform::IndexPath& indexPath);
    // Every cell widget the table holds, in view or waiting for reuse.
    int cellWidgetCount() const;
    // The text of each row in view, in order.
    std::vector<QString> visibleTexts();

    // Declared before the table: the table must go first.
    TableViewTestSource m_source;
    std::unique_ptr<platform::TableView> m_table;
    int m_cellsMade = 0;
};
