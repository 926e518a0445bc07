/*
 * The start menu's screen, which is also its own table's data source and delegate. loadView builds
 * the interface, styles the labels and wires the table. viewDidLoad moves the header up on short
 * screens and fills the rows. Each tap passes its row to openMenuEntry, which picks the segue.
 */
#pragma once

#include "platform/qt/navigation/ViewController.h"
#include "platform/qt/table/TableView.h"
#include "platform/qt/table/TableViewDataSource.h"
#include "platform/qt/table/TableViewDelegate.h"
#include "platform/qt/views/LayoutConstraint.h"

#include <QPointer>
#include <memory>

namespace Ui {
class LaunchVC;
}

// The start menu: two entries, each following its segue.
class LaunchVC : public platform::ViewController,
                 public platform::TableViewDataSource,
                 public platform::TableViewDelegate {
    Q_OBJECT
public:
    explicit LaunchVC(QWidget* parent = nullptr);
    ~LaunchVC() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void prepareForSegue(platform::StoryboardSegue& segue, QObject* sender) override;

    int numberOfRowsInSection(platform::TableView& tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView& tableView,
                                                   const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;

    // Only screens under 750 points tall change the three constraints; taller screens keep the
    // interface file's values.
    void adjustForSmallScreen();
    void openMenuEntry(const platform::IndexPath& indexPath);

    // Null until loadView assigns it from the interface.
    QPointer<platform::TableView> tblView;
    QPointer<platform::LayoutConstraint> topTitleConstraintY;
    QPointer<platform::LayoutConstraint> topWorldIconY;
    QPointer<platform::LayoutConstraint> topSubtitleY;

private:
    std::unique_ptr<Ui::LaunchVC> m_ui;
};
