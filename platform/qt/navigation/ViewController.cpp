/*
 * Implements lazy view loading, lifecycle dispatch and modal presentation for screens. The first
 * call to view, beginAppearance or loadViewIfNeeded runs loadView, lets the storyboard configure
 * the result, then calls viewDidLoad. Presenting links two screens through m_presented and
 * m_presenting, wraps the new screen in a PresentationLayer on the window, and brackets the
 * slide-in with begin and end appearance calls. Dismissal follows the same links back and leaves
 * deleting the presented screen to the layer's close.
 */
#include "platform/qt/navigation/ViewController.h"

#include "platform/qt/Storyboard.h"
#include "platform/qt/navigation/NavigationController.h"
#include "platform/qt/navigation/PhoneWindow.h"
#include "platform/qt/navigation/PresentationLayer.h"

#include <QPointer>

namespace platform {

namespace {
constexpr int kPresentationMs = 300;
} // namespace

ViewController::ViewController(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
}

ViewController::~ViewController() = default;

QWidget* ViewController::view()
{
    loadViewIfNeeded();
    // The controller is its own view, so the same widget is returned once loading has run.
    return this;
}

void ViewController::loadViewIfNeeded()
{
    // m_loadingView stops re-entry: a loadView or storyboard step that asks for the view gets it
    // without a second load.
    if (m_viewLoaded || m_loadingView)
        return;
    m_loadingView = true;
    loadView();
    if (m_storyboard)
        m_storyboard->configureLoadedView(*this);
    // The loaded flag is set before viewDidLoad, so calls to view() from inside viewDidLoad return
    // at once.
    m_viewLoaded = true;
    m_loadingView = false;
    viewDidLoad();
}

NavigationController* ViewController::navigationController() const
{
    // Walks parent widgets outward, so a screen nested inside another screen finds the nearest
    // navigation container above both.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* nav = qobject_cast<NavigationController*>(w))
            return nav;
    return nullptr;
}

void ViewController::setBackgroundColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
    // Without auto-fill, the palette's Window colour would not be painted behind the screen.
    setAutoFillBackground(true);
}

void ViewController::setTitle(const QString& title)
{
    // An unchanged title emits nothing.
    if (m_title == title)
        return;
    m_title = title;
    emit titleChanged(title);
}

void ViewController::beginAppearance(bool appearing, bool animated)
{
    // Loading first means viewDidLoad runs before the first viewWillAppear.
    loadViewIfNeeded();
    if (appearing)
        viewWillAppear(animated);
    else
        viewWillDisappear(animated);
}

void ViewController::endAppearance(bool appearing, bool animated)
{
    if (appearing)
        viewDidAppear(animated);
    else
        viewDidDisappear(animated);
}

void ViewController::presentViewController(ViewController* controller, bool animated, std::function<void()> completion)
{
    if (!controller)
        return;
    // Only one screen is presented at a time from a given screen, as on the phone.
    if (m_presented) {
        // The request is forwarded up the chain, so presenting from A while A shows B makes B
        // present the new screen.
        m_presented->presentViewController(controller, animated, std::move(completion));
        return;
    }
    PhoneWindow* window = PhoneWindow::of(this);
    // Without a PhoneWindow ancestor there is nowhere to show the screen, so it is scheduled for
    // deletion and completion never runs.
    if (!window) {
        controller->deleteLater();
        return;
    }
    const bool sheet = controller->modalPresentationStyle() == PresentationStyle::PageSheet;
    double fraction = 1.0;
    if (sheet)
        fraction = controller->sheetDetents().value(0, SheetDetent::Large) == SheetDetent::Medium ? 0.5 : 0.94;

    auto* layer = new PresentationLayer(
        controller, sheet ? PresentationLayer::Style::PageSheet : PresentationLayer::Style::FullScreen, fraction);
    // Links in both directions let dismissal start from either the presenting or the presented
    // screen.
    m_presented = controller;
    controller->m_presenting = this;
    controller->m_presentationLayer = layer;
    layer->open(window, animated);

    controller->loadViewIfNeeded();
    // A page sheet leaves the presenting screen partly in view, so only full-screen presentations
    // tell it that it disappears.
    if (!sheet)
        beginAppearance(false, animated);
    controller->beginAppearance(true, animated);
    controller->show();
    // finish runs either immediately or when the slide-in ends.
    auto finish = [this, controller, sheet, animated, completion = std::move(completion)] {
        if (!sheet)
            endAppearance(false, animated);
        controller->endAppearance(true, animated);
        if (completion)
            completion();
    };
    if (!animated) {
        finish();
        return;
    }
    layer->slideIn(kPresentationMs, std::move(finish));
}

void ViewController::dismissViewControllerAnimated(bool animated, std::function<void()> completion)
{
    // Called on the presenting screen, it closes what it presented; called on a
    // presented screen with nothing above it, it closes itself.
    if (m_presented) {
        // A screen presented on top of the one being dismissed is closed first, without animation,
        // and this repeats down the chain.
        if (m_presented->m_presented) {
            m_presented->dismissViewControllerAnimated(false, {});
        }
        finishDismissal(animated, std::move(completion));
        return;
    }
    // With nothing presented and no presenter, the call does nothing and completion is not run.
    if (m_presenting)
        m_presenting->finishDismissal(animated, std::move(completion));
}

void ViewController::finishDismissal(bool animated, std::function<void()> completion)
{
    // QPointer copies let finish check whether either screen was deleted before the animation
    // ended.
    QPointer<ViewController> presented = m_presented;
    if (!presented)
        return;
    QPointer<PresentationLayer> layer = presented->m_presentationLayer;
    const bool sheet = presented->modalPresentationStyle() == PresentationStyle::PageSheet;
    // m_presented is cleared at once, so a new presentation can start before the slide-out
    // completes.
    m_presented = nullptr;
    presented->beginAppearance(false, animated);
    if (!sheet)
        beginAppearance(true, animated);
    QPointer<ViewController> self = this;
    auto finish = [self, presented, sheet, animated, completion = std::move(completion)] {
        if (presented)
            presented->endAppearance(false, animated);
        if (self && !sheet)
            self->endAppearance(true, animated);
        if (completion)
            completion();
    };
    // Without a layer, the appearance calls and completion run at once.
    if (!layer) {
        finish();
        return;
    }
    // The layer deletes itself, and the presented screen with it, once closed.
    layer->close(animated, kPresentationMs, std::move(finish));
}

void ViewController::performSegueWithIdentifier(const QString& identifier, QObject* sender)
{
    // Screens that have no storyboard ignore segue requests.
    if (m_storyboard)
        m_storyboard->performSegue(*this, identifier, sender);
}

void ViewController::prepareForSegue(StoryboardSegue& /*segue*/, QObject* /*sender*/) {}

} // namespace platform
