#pragma once

#include "converters/UnitListModel.h"
#include "platform/qt/navigation/ViewController.h"
#include "platform/qt/table/TableView.h"
#include "platform/qt/table/TableViewDataSource.h"
#include "platform/qt/table/TableViewDelegate.h"
#include "platform/qt/views/SearchBar.h"

#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

namespace Ui {
class UnitListVC;
}

// The unit picker: the units of one category in a searchable list, shown as a
// sheet over the unit converter. A tap hands the unit to the presenter's
// callback and closes the sheet; Cancel, Escape or a swipe down on the sheet's
// header close it without a choice.
class UnitListVC : public platform::ViewController,
                   public platform::TableViewDataSource,
                   public platform::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr int rowHeight = 60;

    explicit UnitListVC(QWidget* parent = nullptr);
    ~UnitListVC() override;

    QPointer<platform::TableView> tblView;
    QPointer<platform::SearchBar> searchBar;

    // Set by the presenter before the picker loads.
    UnitCategory category() const { return m_model.category; }
    void setCategory(UnitCategory category) { m_model.category = category; }
    const UnitListModel::SelectedUnitCallback& selectedUnitCallback() const { return m_model.selectedUnitCallback; }
    void setSelectedUnitCallback(UnitListModel::SelectedUnitCallback callback);

    const std::vector<UnitItem>& units() const { return m_model.units(); }
    const std::vector<UnitItem>& filteredUnits() const { return m_model.filteredUnits(); }

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    int numberOfRowsInSection(platform::TableView& tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView& tableView,
                                                   const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;

    void searchBarTextDidChange(platform::SearchBar& bar, const QString& text);
    void btnCancelAction(QObject* sender);

    bool isSearchTextEmpty() const;
    void filterUnits(const QString& text);
    void selectUnit(const platform::IndexPath& indexPath);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Closes the sheet this picker is the top screen of.
    void dismissPicker();

    UnitListModel m_model;
    std::unique_ptr<Ui::UnitListVC> m_ui;
    std::optional<int> m_swipeStartY;
};
