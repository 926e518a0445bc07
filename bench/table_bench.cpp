// The table with a hundred thousand rows: the layout's queries and updates on
// their own, and the widget scrolling through them. The widget cases report how
// many row widgets the table made ("rowWidgets"): it must stay at a screenful
// plus a few however far the table scrolls.
#include "platform/core/table/RowRemap.h"
#include "platform/core/table/TableLayout.h"
#include "platform/qt/table/TableView.h"
#include "platform/qt/table/TableViewCell.h"
#include "platform/qt/table/TableViewDataSource.h"
#include "platform/qt/table/TableViewDelegate.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

#include <cstdint>

using platform::IndexPath;
using platform::RowRemap;
using platform::RowUpdates;
using platform::TableLayout;
using platform::TableView;
using platform::TableViewCell;

namespace {

constexpr int kRows = 100000;
// The history's rows.
constexpr int kRowHeight = 225;
constexpr int kViewWidth = 375;
constexpr int kViewHeight = 600;

TableLayout::HeightSource historyHeights()
{
    return {[](const IndexPath&) { return kRowHeight; }, {}, 44};
}

// A fixed, cheap sequence of content positions spread over the whole table.
int spreadY(std::uint32_t& seed, int contentHeight)
{
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>(seed % static_cast<std::uint32_t>(contentHeight));
}

void BM_LayoutReload(benchmark::State& state)
{
    TableLayout layout;
    for (auto _ : state) {
        layout.reload({kRows}, historyHeights());
        benchmark::DoNotOptimize(layout.contentHeight());
    }
}
BENCHMARK(BM_LayoutReload)->Unit(benchmark::kMillisecond);

void BM_LayoutRowAtPoint(benchmark::State& state)
{
    TableLayout layout;
    layout.reload({kRows}, historyHeights());
    std::uint32_t seed = 7;
    for (auto _ : state)
        benchmark::DoNotOptimize(layout.rowAt(spreadY(seed, layout.contentHeight())));
}
BENCHMARK(BM_LayoutRowAtPoint);

void BM_LayoutRowsInView(benchmark::State& state)
{
    TableLayout layout;
    layout.reload({kRows}, historyHeights());
    std::uint32_t seed = 11;
    for (auto _ : state) {
        const int top = spreadY(seed, layout.maxOffset(kViewHeight));
        benchmark::DoNotOptimize(layout.rowsBetween(top, top + kViewHeight));
    }
}
BENCHMARK(BM_LayoutRowsInView);

// One history deletion: check the batch, move the heights, rebuild the offsets.
// Every other pass inserts the row back so the table keeps its size.
void BM_LayoutDeleteOneRow(benchmark::State& state)
{
    TableLayout layout;
    layout.reload({kRows}, historyHeights());
    bool remove = true;
    for (auto _ : state) {
        RowUpdates updates;
        (remove ? updates.deletes : updates.inserts).push_back({0, kRows / 2});
        const int after = layout.rowCount(0) + (remove ? -1 : 1);
        const RowRemap remap = RowRemap::plan(layout.rowCounts(), updates, {after});
        layout.apply(remap, historyHeights());
        remove = !remove;
        benchmark::DoNotOptimize(layout.contentHeight());
    }
}
BENCHMARK(BM_LayoutDeleteOneRow)->Unit(benchmark::kMicrosecond);

class BenchCell : public TableViewCell {
public:
    BenchCell() : TableViewCell(QStringLiteral("row"))
    {
        auto* layout = new QVBoxLayout(contentView());
        label = new QLabel(contentView());
        layout->addWidget(label);
    }
    QLabel* label = nullptr;
};

class BenchSource : public platform::TableViewDataSource, public platform::TableViewDelegate {
public:
    int numberOfRowsInSection(TableView&, int) override { return kRows; }
    TableViewCell* cellForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) override
    {
        auto* cell =
            static_cast<BenchCell*>(tableView.dequeueReusableCellWithIdentifier(QStringLiteral("row"), indexPath));
        if (cell)
            cell->label->setText(QStringLiteral("Row %1").arg(indexPath.row));
        return cell;
    }
    int heightForRowAtIndexPath(TableView&, const IndexPath&) override { return kRowHeight; }
};

struct ShownTable {
    BenchSource source;
    TableView table;

    ShownTable()
    {
        table.resize(kViewWidth, kViewHeight);
        table.registerCellPrototype(QStringLiteral("row"), [] { return new BenchCell(); });
        table.setDataSource(&source);
        table.setDelegate(&source);
        table.show();
        table.layoutIfNeeded();
    }
};

void reportWidgets(benchmark::State& state, TableView& table)
{
    state.counters["rowWidgets"] = table.cellsMade();
    state.counters["rowsInView"] = static_cast<double>(table.indexPathsForVisibleRows().size());
}

// Scrolling one screen at a time through the whole history, over and over.
void BM_TableScrollByScreens(benchmark::State& state)
{
    ShownTable shown;
    TableView& table = shown.table;
    const int end = table.contentHeight() - kViewHeight;
    for (auto _ : state) {
        const int next = table.contentOffset() + kViewHeight;
        table.setContentOffset(next > end ? 0 : next);
        benchmark::DoNotOptimize(table.indexPathsForVisibleRows());
    }
    reportWidgets(state, table);
}
BENCHMARK(BM_TableScrollByScreens)->Unit(benchmark::kMicrosecond);

// Small drag-sized steps, where most rows in view stay and only one comes in.
void BM_TableScrollByPixels(benchmark::State& state)
{
    ShownTable shown;
    TableView& table = shown.table;
    const int end = table.contentHeight() - kViewHeight;
    for (auto _ : state) {
        const int next = table.contentOffset() + 7;
        table.setContentOffset(next > end ? 0 : next);
    }
    reportWidgets(state, table);
}
BENCHMARK(BM_TableScrollByPixels)->Unit(benchmark::kMicrosecond);

void BM_TableJumpBetweenEnds(benchmark::State& state)
{
    ShownTable shown;
    TableView& table = shown.table;
    bool toEnd = true;
    for (auto _ : state) {
        table.scrollToRowAtIndexPath({0, toEnd ? kRows - 1 : 0}, TableView::ScrollPosition::None);
        toEnd = !toEnd;
    }
    reportWidgets(state, table);
}
BENCHMARK(BM_TableJumpBetweenEnds)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
