#pragma once

#include "platform/core/IndexPath.h"
#include "platform/qt/table/TableViewCell.h"

#include <QPointer>
#include <memory>

class QLabel;
class UIButtonX;
namespace Ui {
class LaunchOptionsCell;
}

// One entry of the start menu: a number badge and the entry's text. The
// badge and the chevron are the kit's buttons, drawn by their layers.
class LaunchOptionsCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr const char* reuseIdentifier() { return "launchMenuCell"; }

    explicit LaunchOptionsCell(QWidget* parent = nullptr);
    ~LaunchOptionsCell() override;

    void configure(const platform::IndexPath& indexPath);
    void applyStyle();

    QPointer<UIButtonX> btnNumber;
    QPointer<QLabel> lblMenu;
    QPointer<UIButtonX> lblAction;

private:
    std::unique_ptr<Ui::LaunchOptionsCell> m_ui;
};
