/*
 * Builds the shared table fixture. Each test gets a fresh table of kWidth by kHeight whose cell
 * factory counts the cells it builds, with m_source serving as both data source and delegate. The
 * helpers then load rows and show the table, look up cells, turn a row into a click point on the
 * viewport, and list what is on screen.
 */
#include "tests/platform/TableViewFixture.h"

#include <QTest>

using platform::IndexPath;

void TableViewFixture::SetUp()
{
    UiTest::SetUp();
    m_table = std::make_unique<platform::TableView>();
    m_table->resize(kWidth, kHeight);
    // The counter lets tests check that scrolling reuses cells instead of building new ones, and
    // compare against the table's own cellsMade().
    m_table->registerCellPrototype(QString::fromLatin1(TableViewTestSource::identifier), [this] {
        ++m_cellsMade;
        return new TestRowCell();
    });
    m_table->setDataSource(&m_source);
    m_table->setDelegate(&m_source);
}

void TableViewFixture::TearDown()
{
    // Reset before the base teardown, so the table, which holds pointers to m_source, is destroyed
    // while the source still exists.
    m_table.reset();
    UiTest::TearDown();
}

void TableViewFixture::showRows(std::vector<std::vector<QString>> sections)
{
    m_source.sections = std::move(sections);
    m_table->show();
    // A failing ASSERT here only returns from showRows; the calling test goes on running.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_table.get()));
    processEvents();
}

TestRowCell* TableViewFixture::cellAt(const IndexPath& indexPath)
{
    return static_cast<TestRowCell*>(m_table->cellForRowAtIndexPath(indexPath));
}

QPoint TableViewFixture::viewportCentre(const IndexPath& indexPath)
{
    // Row rects are in content coordinates, so subtracting the scroll offset gives the centre's
    // position on the viewport.
    return m_table->rectForRowAtIndexPath(indexPath).center() - QPoint(0, m_table->contentOffset());
}

void TableViewFixture::clickRow(const IndexPath& indexPath)
{
    QTest::mouseClick(m_table->viewport(), Qt::LeftButton, {}, viewportCentre(indexPath));
}

int TableViewFixture::cellWidgetCount() const
{
    return static_cast<int>(
        m_table->viewport()->findChildren<platform::TableViewCell*>(Qt::FindDirectChildrenOnly).size());
}

std::vector<QString> TableViewFixture::visibleTexts()
{
    std::vector<QString> texts;
    for (platform::TableViewCell* cell : m_table->visibleCells())
        texts.push_back(static_cast<TestRowCell*>(cell)->text());
    return texts;
}
