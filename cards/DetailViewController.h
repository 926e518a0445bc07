#pragma once

#include "cards/DetailViewModel.h"
#include "platform/qt/navigation/ViewController.h"
#include "platform/qt/table/TableView.h"
#include "platform/qt/table/TableViewDataSource.h"
#include "platform/qt/table/TableViewDelegate.h"

#include <QPointer>
#include <memory>
#include <string>
#include <vector>

class RezOdevi;
namespace Ui {
class DetailViewController;
}

// The lookup result screen: one stored lookup as a table of rows, built by
// DetailViewModel. Opened on the record that showCardDetails gives it.
class DetailViewController : public platform::ViewController,
                             public platform::TableViewDataSource,
                             public platform::TableViewDelegate {
    Q_OBJECT
public:
    explicit DetailViewController(QWidget* parent = nullptr);
    ~DetailViewController() override;

    void loadView() override;
    void viewDidLoad() override;

    void btnBackAction(QObject* sender);

    int numberOfSections(platform::TableView& tableView) override;
    int numberOfRowsInSection(platform::TableView& tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView& tableView,
                                                   const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;

    // Chooses the rows, fills the table and asks for a review prompt.
    void setupRows();

    const std::vector<std::string>& arrDetailRows() const { return m_model.arrDetailRows(); }

    QPointer<platform::TableView> tblView;
    // The lookup shown; set before the screen loads. The record belongs to the store's context.
    std::shared_ptr<RezOdevi> cardDetails;

private:
    void applyStyle();

    std::unique_ptr<Ui::DetailViewController> m_ui;
    DetailViewModel m_model;
};
