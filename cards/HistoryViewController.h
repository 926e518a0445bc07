#pragma once

#include "cards/HistoryModel.h"
#include "cards/PresentTab.h"
#include "platform/qt/navigation/ViewController.h"
#include "platform/qt/table/TableView.h"
#include "platform/qt/table/TableViewDataSource.h"
#include "platform/qt/table/TableViewDelegate.h"

#include <QPointer>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
namespace platform {
class ManagedObjectContext;
}
namespace Ui {
class HistoryViewController;
}

// The history of lookups: every stored lookup as a card, oldest first. A tap
// opens the lookup's result screen on this screen's own navigation stack; the
// edit button switches delete mode, and a row can also be swiped away. Its
// rules are HistoryModel's; this class binds them to the form.
class HistoryViewController : public platform::ViewController,
                              public platform::TableViewDataSource,
                              public platform::TableViewDelegate {
    Q_OBJECT
public:
    explicit HistoryViewController(QWidget* parent = nullptr);
    ~HistoryViewController() override;

    void loadView() override;
    void viewDidLoad() override;

    void loadHistory();
    void showEmptyState(const QString& message);
    void btnCloseAction(QObject* sender);
    void btnDeleteAction(QObject* sender);
    void toggleHistoryEditing();
    void updateEditButtonImage();
    bool deleteHistoryRecord(const platform::IndexPath& indexPath);

    int numberOfSections(platform::TableView& tableView) override;
    int numberOfRowsInSection(platform::TableView& tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView& tableView,
                                                   const platform::IndexPath& indexPath) override;
    bool canEditRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;
    void commitEditingStyle(platform::TableView& tableView, platform::TableView::CellEditingStyle style,
                            const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;

    // The records shown, row by row; absent until a load succeeds.
    const std::optional<HistoryModel::Records>& arrData() const { return m_model.arrData(); }
    // The image name the edit button was last given in code; empty while it keeps the form's.
    const QString& editButtonImageName() const { return m_editButtonImage; }

    std::optional<PresentTab> selectedTab;
    QPointer<QLabel> lblEmptyState;
    QPointer<platform::TableView> tblHistory;
    QPointer<QPushButton> barEditButton;

private:
    static platform::ManagedObjectContext* storeContext();
    void applyStyle();

    std::unique_ptr<Ui::HistoryViewController> m_ui;
    HistoryModel m_model;
    QString m_editButtonImage;
};
