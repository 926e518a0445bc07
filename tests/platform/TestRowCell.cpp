#include "tests/platform/TestRowCell.h"

#include <QLabel>
#include <QVBoxLayout>

TestRowCell::TestRowCell()
{
    auto* layout = new QVBoxLayout(contentView());
    layout->setContentsMargins(0, 0, 0, 0);
    m_label = new QLabel(contentView());
    m_label->setObjectName(QStringLiteral("rowLabel"));
    layout->addWidget(m_label);
}

QString TestRowCell::text() const
{
    return m_label->text();
}

void TestRowCell::setContentHeight(int height)
{
    m_label->setFixedHeight(height);
}

void TestRowCell::prepareForReuse()
{
    TableViewCell::prepareForReuse();
    ++m_reuseCount;
    // A reused row must not show its previous text even for a moment.
    m_label->clear();
}
