#include "app/LaunchVC.h"

#include "app/LaunchOptionsCell.h"
#include "app/SharedColors.h"
#include "platform/core/Screen.h"
#include "ui_LaunchVC.h"

#include <QPalette>

namespace {

// The menu's fonts and text colours go straight onto its widgets: a style
// sheet on any of them sends the whole menu through the style-sheet style,
// which is most of what the first frame costs beyond a bare window.
void setLook(QWidget& widget, int pixels, QFont::Weight weight, const QString& colorName)
{
    QFont font = widget.font();
    font.setPixelSize(pixels);
    font.setWeight(weight);
    widget.setFont(font);
    if (const auto color = namedColor(colorName)) {
        QPalette palette = widget.palette();
        palette.setColor(QPalette::WindowText, *color);
        palette.setColor(QPalette::Text, *color);
        palette.setColor(QPalette::ButtonText, *color);
        widget.setPalette(palette);
    }
}

} // namespace

LaunchVC::LaunchVC(QWidget* parent) : platform::ViewController(parent) {}

LaunchVC::~LaunchVC() = default;

void LaunchVC::loadView()
{
    m_ui = std::make_unique<Ui::LaunchVC>();
    m_ui->setupUi(this);
    tblView = m_ui->tblView;
    topTitleConstraintY = m_ui->topTitleConstraintY;
    topWorldIconY = m_ui->topWorldIconY;
    topSubtitleY = m_ui->topSubtitleY;
    setLook(*m_ui->lblTitle, 34, QFont::Bold, QStringLiteral("textColorHome"));
    setLook(*m_ui->lblSubtitle, 15, QFont::Normal, QStringLiteral("secondaryTextColor"));
    // The third entry's badge: its ground and corners are the label's layer,
    // set by the interface file.
    setLook(*m_ui->lblUnitConverterNumber, 15, QFont::Normal, QStringLiteral("bgColor"));
    setLook(*m_ui->lblUnitConverter, 19, QFont::Bold, QStringLiteral("textColorHome"));
    tblView->setDataSource(this);
    tblView->setDelegate(this);
    tblView->setRowHeight(76);
}

void LaunchVC::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    adjustForSmallScreen();
    tblView->reloadData();
}

void LaunchVC::viewWillAppear(bool animated)
{
    platform::ViewController::viewWillAppear(animated);
    // The entries are set again each time the menu comes back into view.
    tblView->reloadData();
}

void LaunchVC::prepareForSegue(platform::StoryboardSegue& /*segue*/, QObject* /*sender*/) {}

int LaunchVC::numberOfRowsInSection(platform::TableView& /*tableView*/, int /*section*/)
{
    return 2;
}

platform::TableViewCell* LaunchVC::cellForRowAtIndexPath(platform::TableView& tableView,
                                                         const platform::IndexPath& indexPath)
{
    auto* cell = qobject_cast<LaunchOptionsCell*>(tableView.dequeueReusableCellWithIdentifier(
        QString::fromLatin1(LaunchOptionsCell::reuseIdentifier()), indexPath));
    if (!cell)
        return nullptr;
    cell->configure(indexPath);
    cell->applyStyle();
    return cell;
}

void LaunchVC::didSelectRowAtIndexPath(platform::TableView& /*tableView*/, const platform::IndexPath& indexPath)
{
    openMenuEntry(indexPath);
}

void LaunchVC::adjustForSmallScreen()
{
    // Phones shorter than 750 points pull the title, subtitle and icon up.
    if (platform::Screen::mainScreen().bounds().height < 750) {
        topTitleConstraintY->setConstant(20);
        topSubtitleY->setConstant(5);
        topWorldIconY->setConstant(5);
    }
}

void LaunchVC::openMenuEntry(const platform::IndexPath& indexPath)
{
    switch (indexPath.row) {
    case 0:
        performSegueWithIdentifier(QStringLiteral("openRezOdevi"), nullptr);
        break;
    case 1:
        performSegueWithIdentifier(QStringLiteral("currencyConverterSegue"), nullptr);
        break;
    default:
        break;
    }
}
