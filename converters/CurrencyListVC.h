#pragma once

#include "converters/CurrencyEntry.h"
#include "converters/CurrencyListModel.h"
#include "platform/qt/navigation/ViewController.h"
#include "platform/qt/table/TableView.h"
#include "platform/qt/table/TableViewDataSource.h"
#include "platform/qt/table/TableViewDelegate.h"
#include "platform/qt/views/SearchBar.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Ui {
class CurrencyListVC;
}

// The currency picker: the 72 currencies in a searchable list, the top screen
// of the sheet "rootNavCurrency" that the converter presents. A tap hands the
// entry to the presenter's callback and then closes the sheet; Cancel, Done
// and Escape close it without a choice. The rules (the table, the search, the
// list in use) are CurrencyListModel's.
class CurrencyListVC : public platform::ViewController,
                       public platform::TableViewDataSource,
                       public platform::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr int rowHeight = 60;
    using SelectedCountryCallback = std::function<void(const std::optional<CurrencyEntry>& entry)>;

    explicit CurrencyListVC(QWidget* parent = nullptr);
    ~CurrencyListVC() override;

    QPointer<platform::TableView> tblView;
    QPointer<platform::SearchBar> searchBar;

    // Set by the presenter before it presents the picker; called at most once
    // per tap on a row, always with an entry, before the picker closes.
    SelectedCountryCallback selectedCounrtyCallback;

    const std::vector<CurrencyEntry>& arrCountries() const { return m_model.arrCountries(); }
    const std::optional<std::vector<CurrencyEntry>>& arrFilter() const { return m_model.arrFilter(); }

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
    void btnDoneAction(QObject* sender);

    bool isSearchTextEmpty() const;
    void filterCurrencies(const QString& text);
    void selectCurrency(const platform::IndexPath& indexPath);

private:
    std::string searchText() const;
    // Closes the sheet this picker is the top screen of.
    void dismissPicker();

    CurrencyListModel m_model;
    std::unique_ptr<Ui::CurrencyListVC> m_ui;
};
