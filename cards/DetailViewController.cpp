#include "cards/DetailViewController.h"

#include "app/RezOdevi.h"
#include "app/SharedColors.h"
#include "cards/CardDetailCell.h"
#include "cards/CardDetailValidCell.h"
#include "cards/CardHeaderCell.h"
#include "platform/core/ReviewPrompt.h"
#include "platform/core/Services.h"
#include "platform/qt/AssetCatalog.h"
#include "platform/qt/navigation/NavigationController.h"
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
    applyStyle();
}

void DetailViewController::applyStyle()
{
    const QColor ink = SharedColors::textColorHome().value_or(palette().color(QPalette::WindowText));
    const QColor background = SharedColors::bgColor().value_or(palette().color(QPalette::Window));
    setBackgroundColor(background);
    tblView->setBackgroundColor(background);
    m_ui->btnBack->setStyleSheet(QStringLiteral("QPushButton { color: %1; font-size: 17px; font-weight: 600; "
                                                "border: 2px solid %1; border-radius: 14px; background: "
                                                "transparent; } QPushButton:pressed { background: palette(base); }")
                                     .arg(ink.name()));
}

void DetailViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    if (auto* nav = navigationController()) {
        nav->setNavigationBarHidden(false);
        // An empty image: no hairline under the bar.
        nav->navigationBar()->setShadowImage(QImage());
    }
    setupRows();
}

void DetailViewController::btnBackAction(QObject* /*sender*/)
{
    if (auto* nav = navigationController()) {
        nav->popViewControllerAnimated(true);
        nav->setNavigationBarHidden(true);
    }
}

void DetailViewController::setupRows()
{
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
            const QSize size = validity->imgIcon->maximumSize();
            validity->imgIcon->setPixmap(
                platform::AssetCatalog::shared().imageNamed(text(content.imageName)).pixmap(size));
        }
        break;
    case DetailViewModel::RowKind::Detail:
        if (auto* detail = qobject_cast<CardDetailCell*>(cell)) {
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
    return height == DetailViewModel::automaticHeight ? platform::TableView::automaticDimension : height;
}
