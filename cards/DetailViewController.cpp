/*
 * Shows one stored lookup as a one-section table whose rows, kinds, heights and texts all come
 * from DetailViewModel. loadView builds the form and wires this screen in as the table's data
 * source and delegate. viewDidLoad then shows the bar, sends its back control down the same
 * leaving path as the screen's button, and calls setupRows, which hands cardDetails to the model
 * and reloads the table. So cardDetails must be set before the screen loads, and the table asks
 * the model for each row it draws.
 */
#include "cards/DetailViewController.h"

#include "app/RezOdevi.h"
#include "app/ScreenStack.h"
#include "app/SharedColors.h"
#include "cards/CardDetailCell.h"
#include "cards/CardDetailValidCell.h"
#include "cards/CardHeaderCell.h"
#include "cards/DetailCellLook.h"
#include "platform/core/ReviewPrompt.h"
#include "platform/core/Services.h"
#include "platform/qt/navigation/NavigationController.h"
#include "ui/UIButtonX.h"
#include "ui_DetailViewController.h"

#include <QLabel>

namespace {

QString text(const std::string& s)
{
    return QString::fromStdString(s);
}

} // namespace

DetailViewController::DetailViewController(QWidget* parent) : platform::ViewController(parent) {}

DetailViewController::~DetailViewController()
{
    // The table is held by a QPointer and may already be gone; if it is still alive, it must stop
    // calling back into a screen that is being destroyed.
    if (tblView) {
        tblView->setDataSource(nullptr);
        tblView->setDelegate(nullptr);
    }
}

void DetailViewController::loadView()
{
    m_ui = std::make_unique<Ui::DetailViewController>();
    m_ui->setupUi(this);
    tblView = m_ui->tblView;
    tblView->setDataSource(this);
    tblView->setDelegate(this);
    tblView->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    connect(m_ui->btnBack, &QPushButton::clicked, this, [this] { btnBackAction(m_ui->btnBack); });
    // applyStyle reads m_ui and tblView, so it runs only after both are set above.
    applyStyle();
}

void DetailViewController::applyStyle()
{
    const QColor ink = SharedColors::textColorHome().value_or(palette().color(QPalette::WindowText));
    const QColor background = SharedColors::bgColor().value_or(palette().color(QPalette::Window));
    setBackgroundColor(background);
    tblView->setBackgroundColor(background);
    // The one action of the screen, in the colours of the card face above it.
    m_ui->btnBack->setFirstColor(ink);
    m_ui->btnBack->setSecondColor(DetailCellLook::color(QStringLiteral("secondaryTextColor"), ink));
    m_ui->btnBack->setFont(DetailCellLook::detailFont());
    DetailCellLook::setTextColor(*m_ui->btnBack, background);
}

void DetailViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    ScreenStack::showBar(*this);
    // The bar's back control leaves as this screen's own does, hiding the bar.
    setNavigationBackAction([this] { btnBackAction(nullptr); });
    setupRows();
}

void DetailViewController::btnBackAction(QObject* /*sender*/)
{
    ScreenStack::popAndHideBar(*this);
}

void DetailViewController::setupRows()
{
    // cardDetails converts to a pointer to const here; a null record still yields the header and
    // validity rows.
    m_model.setupRows(cardDetails);
    tblView->reloadData();
    // Whether a prompt appears is the review service's decision, never this screen's.
    platform::Services::current().reviewPrompt().requestReview();
}

int DetailViewController::numberOfSections(platform::TableView& /*tableView*/)
{
    return 1;
}

int DetailViewController::numberOfRowsInSection(platform::TableView& /*tableView*/, int /*section*/)
{
    return m_model.numberOfRows();
}

platform::TableViewCell* DetailViewController::cellForRowAtIndexPath(platform::TableView& tableView,
                                                                     const platform::IndexPath& indexPath)
{
    // Row 0 dequeues "cardHeader", row 1 "cardIsValid", and every later row "cardDetail". Each
    // cast below leaves a cell of another class unfilled instead of failing.
    const QString identifier = QString::fromLatin1(DetailViewModel::reuseIdentifierForRow(indexPath.row));
    platform::TableViewCell* cell = tableView.dequeueReusableCellWithIdentifier(identifier, indexPath);
    switch (DetailViewModel::kindOfRow(indexPath.row)) {
    case DetailViewModel::RowKind::Header:
        if (auto* header = qobject_cast<CardHeaderCell*>(cell)) {
            const auto content = m_model.header();
            header->lblCardNumber->setText(text(content.cardNumber));
            header->lblCardPlaceholder->setText(text(content.mask));
        }
        break;
    case DetailViewModel::RowKind::Validity:
        if (auto* validity = qobject_cast<CardDetailValidCell*>(cell)) {
            const auto content = m_model.validity();
            validity->lblTitle->setText(text(content.title));
            validity->lblDetail->setText(text(content.detail));
            // The icon is drawn at the label's maximum size, and that drawing is cached and shared
            // by every cell of that size.
            validity->imgIcon->setPixmap(
                DetailCellLook::imagePixmap(text(content.imageName), validity->imgIcon->maximumSize()));
        }
        break;
    case DetailViewModel::RowKind::Detail:
        if (auto* detail = qobject_cast<CardDetailCell*>(cell)) {
            // The model finds the row's value by its title, so the text follows whatever order
            // validCardRows lists.
            const auto content = m_model.detail(indexPath.row);
            detail->lblTitle->setText(text(content.title));
            detail->lblDetail->setText(text(content.detail));
        }
        break;
    }
    return cell;
}

int DetailViewController::heightForRowAtIndexPath(platform::TableView& /*tableView*/,
                                                  const platform::IndexPath& indexPath)
{
    const int height = DetailViewModel::heightForRow(indexPath.row);
    // Turns the model's -1 into the table's own automatic size; the header's 250 passes through
    // unchanged.
    return height == DetailViewModel::automaticHeight ? platform::TableView::automaticDimension : height;
}
