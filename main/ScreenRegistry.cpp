/*
 * Registers every class the application builds by name: the application delegate, the screens
 * (view controllers) and the table cells. Each factory lambda makes a new object on every call.
 * The name strings are the keys the main loop and the interface file look classes up by, so a
 * renamed class or a misspelt string leaves that name unregistered. The order of the calls does
 * not matter, but all of them must run before the main loop starts.
 */
#include "main/ScreenRegistry.h"

#include "app/AppDelegate.h"
#include "app/HelpViewController.h"
#include "app/LaunchOptionsCell.h"
#include "app/LaunchVC.h"
#include "app/SettingsVC.h"
#include "app/StoreSetAsideAlert.h"
#include "cards/CardDetailCell.h"
#include "cards/CardDetailValidCell.h"
#include "cards/CardHeaderCell.h"
#include "cards/DetailViewController.h"
#include "cards/HistoryCardViewCell.h"
#include "cards/HistoryViewController.h"
#include "cards/HomeViewController.h"
#include "converters/CurrencyExchangeVC.h"
#include "platform/qt/Storyboard.h"

void registerApplicationClasses()
{
    // The delegate's registration also takes StoreSetAsideAlert::install as its argument.
    AppDelegate::registerClass(StoreSetAsideAlert::install);
    using platform::Storyboard;
    // Each string must match the class name used in the interface file, letter for letter.
    Storyboard::registerControllerClass(QStringLiteral("LaunchVC"), [] { return new LaunchVC; });
    Storyboard::registerControllerClass(QStringLiteral("HomeViewController"), [] { return new HomeViewController; });
    Storyboard::registerControllerClass(QStringLiteral("CurrencyExchangeVC"), [] { return new CurrencyExchangeVC; });
    Storyboard::registerControllerClass(QStringLiteral("SettingsVC"), [] { return new SettingsVC; });
    Storyboard::registerControllerClass(QStringLiteral("HelpViewController"), [] { return new HelpViewController; });
    Storyboard::registerControllerClass(QStringLiteral("DetailViewController"),
                                        [] { return new DetailViewController; });
    Storyboard::registerControllerClass(QStringLiteral("HistoryViewController"),
                                        [] { return new HistoryViewController; });
    // Cells have their own registry, separate from the controllers' one.
    Storyboard::registerCellClass(QStringLiteral("LaunchOptionsCell"), [] { return new LaunchOptionsCell; });
    Storyboard::registerCellClass(QStringLiteral("CardHeaderCell"), [] { return new CardHeaderCell; });
    Storyboard::registerCellClass(QStringLiteral("CardDetailValidCell"), [] { return new CardDetailValidCell; });
    Storyboard::registerCellClass(QStringLiteral("CardDetailCell"), [] { return new CardDetailCell; });
    Storyboard::registerCellClass(QStringLiteral("HistoryCardViewCell"), [] { return new HistoryCardViewCell; });
}
