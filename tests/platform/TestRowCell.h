#pragma once

#include "platform/qt/table/TableViewCell.h"

class QLabel;

// A row showing one label, counting how often the table recycles it.
class TestRowCell : public platform::TableViewCell {
public:
    TestRowCell();

    QLabel* label() const { return m_label; }
    QString text() const;
    // The height the content asks for when its row is sized to fit.
    void setContentHeight(int height);
    int reuseCount() const { return m_reuseCount; }

    void prepareForReuse() override;

private:
    QLabel* m_label = nullptr;
    int m_reuseCount = 0;
};
