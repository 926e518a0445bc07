#include "converters/CurrencyExchangeVC.h"

#include "platform/qt/StyleSheetColors.h"
#include "platform/qt/navigation/NavigationController.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CurrencyExchangeVC::CurrencyExchangeVC(QWidget* parent) : platform::ViewController(parent) {}

void CurrencyExchangeVC::loadView()
{
    setStyleSheet(platform::StyleSheetColors::resolved(QStringLiteral("background-color: bgColor;")));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    auto* back = new QPushButton(QStringLiteral("\u2039 Back"), this);
    back->setObjectName(QStringLiteral("btnBack"));
    back->setAccessibleName(QStringLiteral("Back"));
    back->setFlat(true);
    back->setStyleSheet(platform::StyleSheetColors::resolved(
        QStringLiteral("color: textColorHome; font-size: 17px; text-align: left; border: none;")));
    connect(back, &QPushButton::clicked, this, [this, back] { btnBackButtonAction(back); });
    auto* title = new QLabel(QStringLiteral("Currency Converter"), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(platform::StyleSheetColors::resolved(
        QStringLiteral("color: textColorHome; font-size: 28px; font-weight: 700;")));
    layout->addWidget(back, 0, Qt::AlignLeft);
    layout->addSpacing(24);
    layout->addWidget(title);
    layout->addStretch(1);
}

void CurrencyExchangeVC::viewWillAppear(bool animated)
{
    platform::ViewController::viewWillAppear(animated);
    if (auto* nav = navigationController())
        nav->navigationBar()->setHidden(true);
}

void CurrencyExchangeVC::btnBackButtonAction(QObject* /*sender*/)
{
    if (auto* nav = navigationController())
        nav->popViewControllerAnimated(true);
}
