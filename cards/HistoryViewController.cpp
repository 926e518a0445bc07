/*
 * Shows the stored lookups as a one-section table of cards, with an empty-state message in place
 * of the table when there are none. The data comes from HistoryModel through storeContext, the
 * application delegate's view context. loadView wires up the form and the data source, and
 * viewDidLoad hides the bar and loads the history. The edit button toggles the table's delete
 * mode. A committed delete runs through the model, with HistoryTableUpdates as the table's side,
 * and switches to the empty state once the last record goes. Selecting a row opens the result
 * screen on that record.
 */
#include "cards/HistoryViewController.h"

#include "app/AppDelegate.h"
#include "app/SharedColors.h"
#include "cards/HistoryCardViewCell.h"
#include "cards/ScreenOperations.h"
#include "platform/qt/AssetCatalog.h"
#include "platform/qt/navigation/NavigationController.h"
#include "ui/UITextFieldXC.h"
#include "ui_HistoryViewController.h"

#include <QLabel>
#include <QPushButton>

namespace {

QString text(std::string_view s)
{
    // Passes the data and size explicitly, because a string_view need not end in a null byte.
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The table's side of a deletion: one batch, the row going without animation.
class HistoryTableUpdates final : public HistoryModel::TableUpdates {
public:
    explicit HistoryTableUpdates(platform::TableView& table) : m_table(table) {}
    void beginUpdates() override { m_table.beginUpdates(); }
    void deleteRow(int row) override
    {
        // History has a single section, so every row sits in section 0.
        m_table.deleteRowsAtIndexPaths({platform::IndexPath{0, row}}, platform::TableView::RowAnimation::None);
    }
    void endUpdates() override { m_table.endUpdates(); }

private:
    platform::TableView& m_table;
};

} // namespace

HistoryViewController::HistoryViewController(QWidget* parent) : platform::ViewController(parent) {}

HistoryViewController::~HistoryViewController()
{
    if (tblHistory) {
        tblHistory->setDataSource(nullptr);
        tblHistory->setDelegate(nullptr);
    }
}

platform::ManagedObjectContext* HistoryViewController::storeContext()
{
    AppDelegate* delegate = AppDelegate::shared();
    // Without a delegate the model gets nullptr and treats the store as unreachable.
    return delegate ? &delegate->persistentContainer().viewContext() : nullptr;
}

void HistoryViewController::loadView()
{
    m_ui = std::make_unique<Ui::HistoryViewController>();
    m_ui->setupUi(this);
    lblEmptyState = m_ui->lblEmptyState;
    tblHistory = m_ui->tblHistory;
    barEditButton = m_ui->barEditButton;
    tblHistory->setDataSource(this);
    tblHistory->setDelegate(this);
    connect(m_ui->btnClose, &QPushButton::clicked, this, [this] { btnCloseAction(m_ui->btnClose); });
    connect(m_ui->barEditButton, &QPushButton::clicked, this, [this] { btnDeleteAction(m_ui->barEditButton); });
    // applyStyle touches tblHistory and the form's widgets, so it follows setupUi and the outlet
    // assignments.
    applyStyle();
}

void HistoryViewController::applyStyle()
{
    const QColor ink = SharedColors::textColorHome().value_or(palette().color(QPalette::WindowText));
    const QColor background = SharedColors::bgColor().value_or(palette().color(QPalette::Window));
    setBackgroundColor(background);
    tblHistory->setBackgroundColor(background);
    m_ui->lblTitle->setStyleSheet(QStringLiteral("color: %1; font-size: 20px; font-weight: 700;").arg(ink.name()));
    QFont message = m_ui->lblEmptyState->font();
    message.setPixelSize(17);
    m_ui->lblEmptyState->setFont(message);
    const QString flat = QStringLiteral("QPushButton { border: none; background: transparent; }"
                                        "QPushButton:pressed { background: palette(midlight); border-radius: 22px; }");
    m_ui->btnClose->setStyleSheet(flat);
    m_ui->barEditButton->setStyleSheet(flat);
}

void HistoryViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    // The bar is hidden because this screen carries its own close and edit buttons.
    if (auto* nav = navigationController())
        nav->setNavigationBarHidden(true);
    tblHistory->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    loadHistory();
}

void HistoryViewController::loadHistory()
{
    const auto state = m_model.loadHistory(storeContext());
    // When the store cannot be reached or the fetch fails, the table and the message keep whatever
    // they showed before.
    if (!state)
        return;
    switch (*state) {
    case HistoryModel::DisplayState::List:
        tblHistory->setHidden(false);
        lblEmptyState->setText(QString());
        lblEmptyState->setHidden(true);
        break;
    case HistoryModel::DisplayState::Empty:
        tblHistory->setHidden(true);
        showEmptyState(text(HistoryModel::emptyStateMessage));
        break;
    }
}

void HistoryViewController::showEmptyState(const QString& message)
{
    lblEmptyState->setText(message);
    lblEmptyState->setHidden(false);
    QPalette palette = lblEmptyState->palette();
    if (const auto& color = SharedColors::textColorHome())
        palette.setColor(QPalette::WindowText, *color);
    lblEmptyState->setPalette(palette);
}

void HistoryViewController::btnCloseAction(QObject* /*sender*/)
{
    // The presented scene is the navigation stack this screen is the root of;
    // closing it takes every screen pushed on it along.
    platform::ViewController* presented = this;
    // Example: as the root of a stack with no presenter of its own, the navigation controller is
    // dismissed; otherwise this screen dismisses itself.
    if (!presentingViewController() && navigationController())
        presented = navigationController();
    presented->dismissViewControllerAnimated(true);
}

void HistoryViewController::btnDeleteAction(QObject* /*sender*/)
{
    toggleHistoryEditing();
}

void HistoryViewController::toggleHistoryEditing()
{
    // The mode flips with animation, and the button image then follows the new state.
    tblHistory->setEditing(!tblHistory->isEditing(), true);
    updateEditButtonImage();
}

void HistoryViewController::updateEditButtonImage()
{
    // The image depends on the records too: in delete mode with no records left, it stays
    // "deleteBlack".
    m_editButtonImage = text(m_model.editButtonImage(tblHistory->isEditing()));
    barEditButton->setIcon(platform::AssetCatalog::shared().imageNamed(m_editButtonImage));
    // A screen reader hears the mode the image shows.
    barEditButton->setChecked(tblHistory->isEditing());
}

bool HistoryViewController::deleteHistoryRecord(const platform::IndexPath& indexPath)
{
    return m_model.deleteHistoryRecord(indexPath.row, storeContext());
}

int HistoryViewController::numberOfSections(platform::TableView& /*tableView*/)
{
    return 1;
}

int HistoryViewController::numberOfRowsInSection(platform::TableView& /*tableView*/, int /*section*/)
{
    return m_model.numberOfRows();
}

platform::TableViewCell* HistoryViewController::cellForRowAtIndexPath(platform::TableView& tableView,
                                                                      const platform::IndexPath& indexPath)
{
    auto* cell = qobject_cast<HistoryCardViewCell*>(
        tableView.dequeueReusableCellWithIdentifier(text(HistoryModel::reuseIdentifier), indexPath));
    // A cell of another class is not filled, and nullptr goes back to the table.
    if (!cell)
        return nullptr;
    const auto content = m_model.rowContent(indexPath.row);
    cell->lblCardNumber->setText(QString::fromStdString(content.cardNumber));
    // Moves the cursor to the start, so a reused line edit shows the number from its first digit.
    cell->lblCardNumber->setCursorPosition(0);
    // Always set, even when empty, so a reused cell drops the previous record's mask.
    cell->lblCardPlaceholder->setText(QString::fromStdString(content.mask));
    return cell;
}

bool HistoryViewController::canEditRowAtIndexPath(platform::TableView& /*tableView*/,
                                                  const platform::IndexPath& /*indexPath*/)
{
    return true;
}

void HistoryViewController::commitEditingStyle(platform::TableView& tableView,
                                               platform::TableView::CellEditingStyle style,
                                               const platform::IndexPath& indexPath)
{
    if (style != platform::TableView::CellEditingStyle::Delete)
        return;
    // The updates object lives only for this call, and commitDelete drives begin, delete and end
    // on it within the call.
    HistoryTableUpdates updates(tableView);
    const auto outcome = m_model.commitDelete(indexPath.row, storeContext(), updates);
    // A failed deletion, or one that leaves records, changes nothing more on screen.
    if (!outcome.becameEmpty)
        return;
    // The image is refreshed first, so with no records left the button shows "deleteBlack" even
    // though the table is still in delete mode.
    updateEditButtonImage();
    tblHistory->setHidden(true);
    showEmptyState(text(HistoryModel::emptyStateMessage));
}

int HistoryViewController::heightForRowAtIndexPath(platform::TableView& /*tableView*/,
                                                   const platform::IndexPath& /*indexPath*/)
{
    return HistoryModel::rowHeight;
}

void HistoryViewController::didSelectRowAtIndexPath(platform::TableView& /*tableView*/,
                                                    const platform::IndexPath& indexPath)
{
    // A row outside the list gives nullptr and opens nothing.
    if (auto record = m_model.recordAt(indexPath.row))
        ScreenOperations::showCardDetails(std::move(record), *this);
}
