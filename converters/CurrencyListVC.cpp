/*
 * Drives the currency picker sheet: loadView builds the form, makes this object the table's data
 * source and delegate, and routes search-bar edits, the two buttons and Escape to handlers. Row
 * counts and cells both ask the model for the list in use under the search bar's current text. A
 * text change refilters through the model and reloads the table. A tap looks the row up, passes
 * the entry to selectedCounrtyCallback and closes the sheet.
 */
#include "converters/CurrencyListVC.h"

#include "converters/CurrencyCell.h"
#include "platform/qt/AssetCatalog.h"
#include "platform/qt/views/Layer.h"
#include "ui_CurrencyListVC.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

CurrencyListVC::CurrencyListVC(QWidget* parent) : platform::ViewController(parent) {}

CurrencyListVC::~CurrencyListVC() = default;

void CurrencyListVC::loadView()
{
    m_ui = std::make_unique<Ui::CurrencyListVC>();
    // setupUi creates the child widgets, so the pointers taken below are only valid after it.
    m_ui->setupUi(this);
    tblView = m_ui->tblView;
    searchBar = m_ui->searchBar;
    // Wired here, before viewDidLoad's reloadData asks for rows.
    tblView->setDataSource(this);
    tblView->setDelegate(this);
    connect(searchBar, &platform::SearchBar::textDidChange, this,
            [this](const QString& text) { searchBarTextDidChange(*searchBar, text); });
    connect(m_ui->btnCancel, &QPushButton::clicked, this, [this] { btnCancelAction(m_ui->btnCancel); });
    connect(m_ui->btnDone, &QPushButton::clicked, this, [this] { btnDoneAction(m_ui->btnDone); });

    // Closing the sheet without a choice, as a swipe down closes it on a phone.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &CurrencyListVC::dismissPicker);

    auto& assets = platform::AssetCatalog::shared();
    // A color missing from the asset catalog leaves those widgets with their default colors.
    if (auto color = assets.colorNamed(QStringLiteral("textColorHome"))) {
        platform::Layer::setForegroundColor(m_ui->lblTitle, *color);
        platform::Layer::setForegroundColor(m_ui->btnCancel, *color);
        platform::Layer::setForegroundColor(m_ui->btnDone, *color);
    }
    if (auto color = assets.colorNamed(QStringLiteral("separatorColor"))) {
        platform::Layer::setBackgroundColor(m_ui->viewGrabber, *color);
        tblView->setSeparatorColor(*color);
    }
    platform::Layer::setCornerRadius(m_ui->viewGrabber, 2.5);
}

void CurrencyListVC::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    tblView->reloadData();
}

void CurrencyListVC::viewDidAppear(bool animated)
{
    platform::ViewController::viewDidAppear(animated);
    // The keyboard goes to the search field, so that typing searches at once.
    searchBar->setFocus();
}

std::string CurrencyListVC::searchText() const
{
    // Before loadView, or once the search bar is gone, the text is empty, so the full table is
    // used.
    return searchBar ? searchBar->text().toStdString() : std::string();
}

int CurrencyListVC::numberOfRowsInSection(platform::TableView& /*tableView*/, int /*section*/)
{
    return static_cast<int>(m_model.listInUse(searchText()).size());
}

platform::TableViewCell* CurrencyListVC::cellForRowAtIndexPath(platform::TableView& tableView,
                                                               const platform::IndexPath& indexPath)
{
    // A reused cell that is not a CurrencyCell yields a null cell.
    auto* cell = qobject_cast<CurrencyCell*>(
        tableView.dequeueReusableCellWithIdentifier(QString::fromLatin1(CurrencyCell::reuseIdentifier()), indexPath));
    if (!cell)
        return nullptr;
    const auto& list = m_model.listInUse(searchText());
    // A row outside the list in use is returned unconfigured.
    if (indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < list.size())
        cell->configureCurrencyCell(list[static_cast<std::size_t>(indexPath.row)]);
    return cell;
}

int CurrencyListVC::heightForRowAtIndexPath(platform::TableView& /*tableView*/,
                                            const platform::IndexPath& /*indexPath*/)
{
    return rowHeight;
}

void CurrencyListVC::didSelectRowAtIndexPath(platform::TableView& /*tableView*/, const platform::IndexPath& indexPath)
{
    selectCurrency(indexPath);
}

void CurrencyListVC::searchBarTextDidChange(platform::SearchBar& /*bar*/, const QString& text)
{
    filterCurrencies(text);
}

void CurrencyListVC::btnCancelAction(QObject* /*sender*/)
{
    dismissPicker();
}

void CurrencyListVC::btnDoneAction(QObject* /*sender*/)
{
    // Done closes the sheet exactly as Cancel does; a choice is only passed on by a tap on a row.
    dismissPicker();
}

bool CurrencyListVC::isSearchTextEmpty() const
{
    return CurrencyListModel::isSearchTextEmpty(searchText());
}

void CurrencyListVC::filterCurrencies(const QString& text)
{
    m_model.filterCurrencies(text.toStdString());
    // tblView is null before loadView, and the model is updated either way.
    if (tblView)
        tblView->reloadData();
}

void CurrencyListVC::selectCurrency(const platform::IndexPath& indexPath)
{
    std::optional<CurrencyEntry> entry;
    // A negative row gives no entry, so the callback is skipped but the sheet still closes.
    if (indexPath.row >= 0)
        entry = m_model.entryForSelection(static_cast<std::size_t>(indexPath.row), searchText());
    // The callback runs first; the sheet starts closing after it.
    if (entry && selectedCounrtyCallback)
        selectedCounrtyCallback(entry);
    dismissPicker();
}

void CurrencyListVC::dismissPicker()
{
    // The sheet is the navigation container this picker heads; the platform
    // passes the dismissal up to it.
    dismissViewControllerAnimated(true);
}
