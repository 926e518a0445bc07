/*
 * Connects the generated form's table and search bar to a UnitListModel, which holds the units,
 * the search text and the selection. loadView builds the widgets and their connections,
 * viewDidLoad loads the model and fills the table, and the table's data source and delegate
 * methods read rows from the model. A search change refilters the model and then reloads the
 * table. A row tap closes the picker only when the model accepts it. Cancel, Escape and a downward
 * drag on the header all end in dismissPicker, and the drag keeps its start in m_swipeStartY from
 * press to release.
 */
#include "converters/UnitListVC.h"

#include "converters/UnitCell.h"
#include "ui_UnitListVC.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>

#include <utility>

namespace {

// How far a finger drags the sheet's header down before the sheet lets go.
constexpr int kSwipeToClose = 80;

} // namespace

UnitListVC::UnitListVC(QWidget* parent) : platform::ViewController(parent) {}

UnitListVC::~UnitListVC() = default;

void UnitListVC::setSelectedUnitCallback(UnitListModel::SelectedUnitCallback callback)
{
    m_model.selectedUnitCallback = std::move(callback);
}

void UnitListVC::loadView()
{
    m_ui = std::make_unique<Ui::UnitListVC>();
    m_ui->setupUi(this);
    // Until this runs, both pointers are null, which is why isSearchTextEmpty and filterUnits
    // check them.
    tblView = m_ui->tblView;
    searchBar = m_ui->searchBar;
    // This needs setupUi first, and the table then asks this object for rows and sends taps back
    // here.
    tblView->setDataSource(this);
    tblView->setDelegate(this);
    connect(searchBar, &platform::SearchBar::textDidChange, this,
            [this](const QString& text) { searchBarTextDidChange(*searchBar, text); });
    connect(m_ui->btnCancel, &QPushButton::clicked, this, [this] { btnCancelAction(m_ui->btnCancel); });

    // Closing the sheet without a choice, as a swipe down closes it on a phone.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape fires only while focus is inside this picker, such as in the search bar that
    // viewDidAppear focuses.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &UnitListVC::dismissPicker);
    // Mouse events on the header reach eventFilter before the header sees them.
    m_ui->viewHeader->installEventFilter(this);
}

void UnitListVC::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    // The category must be set before this point, and the load must come before reloadData, or the
    // table counts an empty list.
    m_model.load();
    tblView->reloadData();
}

void UnitListVC::viewDidAppear(bool animated)
{
    platform::ViewController::viewDidAppear(animated);
    // The keyboard goes to the search field, so that typing searches at once.
    searchBar->setFocus();
}

int UnitListVC::numberOfRowsInSection(platform::TableView& /*tableView*/, int /*section*/)
{
    return static_cast<int>(m_model.numberOfRows());
}

platform::TableViewCell* UnitListVC::cellForRowAtIndexPath(platform::TableView& tableView,
                                                           const platform::IndexPath& indexPath)
{
    auto* cell = qobject_cast<UnitCell*>(
        tableView.dequeueReusableCellWithIdentifier(QString::fromLatin1(UnitCell::reuseIdentifier()), indexPath));
    // If the dequeued cell is not a UnitCell, the cast yields null and the table gets no cell.
    if (!cell)
        return nullptr;
    if (auto unit = m_model.unitAtRow(static_cast<std::size_t>(indexPath.row))) {
        cell->lblName->setText(QString::fromStdString(unit->name));
        cell->lblSymbol->setText(QString::fromStdString(unit->symbol));
        // The label texts read as, for example, "Metre (m)".
        cell->setAccessibleName(QStringLiteral("%1 (%2)").arg(cell->lblName->text(), cell->lblSymbol->text()));
    }
    return cell;
}

int UnitListVC::heightForRowAtIndexPath(platform::TableView& /*tableView*/, const platform::IndexPath& /*indexPath*/)
{
    return rowHeight;
}

void UnitListVC::didSelectRowAtIndexPath(platform::TableView& /*tableView*/, const platform::IndexPath& indexPath)
{
    selectUnit(indexPath);
}

void UnitListVC::searchBarTextDidChange(platform::SearchBar& /*bar*/, const QString& text)
{
    filterUnits(text);
}

void UnitListVC::btnCancelAction(QObject* /*sender*/)
{
    dismissPicker();
}

bool UnitListVC::isSearchTextEmpty() const
{
    // This reads the widget rather than the model, and a missing search bar counts as empty.
    return !searchBar || searchBar->text().isEmpty();
}

void UnitListVC::filterUnits(const QString& text)
{
    m_model.searchTextDidChange(text.toStdString());
    // The model has already swapped its filtered list, so the reload picks up the new row count
    // from unitsInUse.
    if (tblView)
        tblView->reloadData();
}

void UnitListVC::selectUnit(const platform::IndexPath& indexPath)
{
    // A negative row is turned away here, because converting -1 to size_t would give the largest
    // index.
    if (indexPath.row < 0)
        return;
    // The callback runs first; the sheet starts closing after it.
    if (m_model.selectUnit(static_cast<std::size_t>(indexPath.row)))
        dismissPicker();
}

void UnitListVC::dismissPicker()
{
    // The sheet is the navigation container this picker heads; the platform
    // passes the dismissal up to it.
    dismissViewControllerAnimated(true);
}

bool UnitListVC::eventFilter(QObject* watched, QEvent* event)
{
    if (m_ui && watched == m_ui->viewHeader) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            // The press is recorded in global coordinates, and returning true keeps the press away
            // from the header.
            m_swipeStartY = static_cast<QMouseEvent*>(event)->globalPosition().toPoint().y();
            return true;
        case QEvent::MouseMove:
            if (m_swipeStartY &&
                static_cast<QMouseEvent*>(event)->globalPosition().toPoint().y() - *m_swipeStartY >= kSwipeToClose) {
                m_swipeStartY.reset();
                dismissPicker();
            }
            return true;
        case QEvent::MouseButtonRelease:
            // A move with no recorded press does nothing, and each drag is measured from its own
            // press.
            m_swipeStartY.reset();
            return true;
        default:
            break;
        }
    }
    return platform::ViewController::eventFilter(watched, event);
}
