#pragma once

#include "platform/core/IndexPath.h"
#include "platform/qt/table/TableViewCell.h"

#include <QPointer>
#include <memory>

class QLabel;
class QPushButton;
namespace Ui {
class LaunchOptionsCell;
}

// One entry of the start menu: a number badge and the entry's text.
class LaunchOptionsCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr const char* reuseIdentifier() { return "launchMenuCell"; }

    explicit LaunchOptionsCell(QWidget* parent = nullptr);
    ~LaunchOptionsCell() override;

    void configure(const platform::IndexPath& indexPath);
    void applyStyle();

    QPointer<QPushButton> btnNumber;
    QPointer<QLabel> lblMenu;
    QPointer<QPushButton> lblAction;

private:
    std::unique_ptr<Ui::LaunchOptionsCell> m_ui;
};
