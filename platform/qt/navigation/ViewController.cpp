#include "platform/qt/navigation/ViewController.h"

#include "platform/qt/Storyboard.h"
#include "platform/qt/navigation/NavigationController.h"
#include "platform/qt/navigation/PhoneWindow.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QResizeEvent>

namespace platform {

namespace {

constexpr int kPresentationMs = 300;

// Covers the window while a screen is presented: a dimmed backdrop and the
// presented screen, full screen or as a page sheet with rounded top corners.
class PresentationLayer : public QWidget {
public:
    PresentationLayer(ViewController* presented, ViewController::PresentationStyle style, double fraction)
        : m_presented(presented), m_style(style), m_fraction(fraction)
    {
        setAttribute(Qt::WA_NoSystemBackground);
        setObjectName(QStringLiteral("presentationLayer"));
        presented->setParent(this);
        if (style == ViewController::PresentationStyle::PageSheet)
            presented->setAutoFillBackground(true);
    }

    QRect presentedRect() const
    {
        if (m_style == ViewController::PresentationStyle::FullScreen)
            return rect();
        const int top = static_cast<int>(height() * (1.0 - m_fraction));
        return QRect(0, top, width(), height() - top);
    }

    // Rounds the sheet's top corners; called whenever its size changes.
    void updateMask()
    {
        if (!m_presented || m_style == ViewController::PresentationStyle::FullScreen)
            return;
        QPainterPath path;
        path.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(m_presented->size())).adjusted(0, 0, 0, 12), 12, 12);
        m_presented->setMask(QRegion(path.toFillPolygon().toPolygon()));
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        if (m_presented)
            m_presented->setGeometry(presentedRect());
        updateMask();
    }
    void paintEvent(QPaintEvent*) override
    {
        if (m_style == ViewController::PresentationStyle::FullScreen)
            return;
        QPainter p(this);
        p.fillRect(rect(), QColor(0, 0, 0, 102));
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        // Taps on the backdrop go nowhere: the screens below are inactive.
        event->accept();
    }

private:
    QPointer<ViewController> m_presented;
    ViewController::PresentationStyle m_style;
    double m_fraction;
};

} // namespace

ViewController::ViewController(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
}

ViewController::~ViewController() = default;

QWidget* ViewController::view()
{
    loadViewIfNeeded();
    return this;
}

void ViewController::loadViewIfNeeded()
{
    if (m_viewLoaded || m_loadingView)
        return;
    m_loadingView = true;
    loadView();
    if (m_storyboard)
        m_storyboard->configureLoadedView(*this);
    m_viewLoaded = true;
    m_loadingView = false;
    viewDidLoad();
}

NavigationController* ViewController::navigationController() const
{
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
    setAutoFillBackground(true);
}

void ViewController::setTitle(const QString& title)
{
    if (m_title == title)
        return;
    m_title = title;
    emit titleChanged(title);
}

void ViewController::beginAppearance(bool appearing, bool animated)
{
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
        m_presented->presentViewController(controller, animated, std::move(completion));
        return;
    }
    PhoneWindow* window = PhoneWindow::of(this);
    if (!window) {
        controller->deleteLater();
        return;
    }
    const bool sheet = controller->modalPresentationStyle() == PresentationStyle::PageSheet;
    double fraction = 1.0;
    if (sheet)
        fraction = controller->sheetDetents().value(0, SheetDetent::Large) == SheetDetent::Medium ? 0.5 : 0.94;

    auto* layer = new PresentationLayer(controller, controller->modalPresentationStyle(), fraction);
    m_presented = controller;
    controller->m_presenting = this;
    controller->m_presentationLayer = layer;
    window->addOverlayLayer(layer);

    controller->loadViewIfNeeded();
    const QRect target = layer->presentedRect();
    if (!sheet)
        beginAppearance(false, animated);
    controller->beginAppearance(true, animated);
    controller->show();
    auto finish = [this, controller, sheet, animated, completion = std::move(completion)] {
        if (!sheet)
            endAppearance(false, animated);
        controller->endAppearance(true, animated);
        if (completion)
            completion();
    };
    if (!animated) {
        controller->setGeometry(target);
        layer->updateMask();
        finish();
        return;
    }
    controller->setGeometry(target.translated(0, layer->height()));
    layer->updateMask();
    auto* slide = new QPropertyAnimation(controller, "pos", layer);
    slide->setDuration(kPresentationMs);
    slide->setEasingCurve(QEasingCurve::OutCubic);
    slide->setEndValue(target.topLeft());
    QObject::connect(slide, &QPropertyAnimation::finished, layer, [target, controller, finish] {
        if (controller)
            controller->setGeometry(target);
        finish();
    });
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void ViewController::dismissViewControllerAnimated(bool animated, std::function<void()> completion)
{
    // Called on the presenting screen, it closes what it presented; called on a
    // presented screen with nothing above it, it closes itself.
    if (m_presented) {
        if (m_presented->m_presented) {
            m_presented->dismissViewControllerAnimated(false, {});
        }
        finishDismissal(animated, std::move(completion));
        return;
    }
    if (m_presenting)
        m_presenting->finishDismissal(animated, std::move(completion));
}

void ViewController::finishDismissal(bool animated, std::function<void()> completion)
{
    QPointer<ViewController> presented = m_presented;
    if (!presented)
        return;
    QPointer<QWidget> layer = presented->m_presentationLayer;
    const bool sheet = presented->modalPresentationStyle() == PresentationStyle::PageSheet;
    m_presented = nullptr;
    presented->beginAppearance(false, animated);
    if (!sheet)
        beginAppearance(true, animated);
    QPointer<ViewController> self = this;
    auto finish = [self, presented, layer, sheet, animated, completion = std::move(completion)] {
        if (presented)
            presented->endAppearance(false, animated);
        if (self && !sheet)
            self->endAppearance(true, animated);
        if (layer)
            layer->deleteLater();
        if (completion)
            completion();
    };
    if (!animated || !layer) {
        if (layer)
            layer->hide();
        finish();
        return;
    }
    auto* slide = new QPropertyAnimation(presented.data(), "pos", layer);
    slide->setDuration(kPresentationMs);
    slide->setEasingCurve(QEasingCurve::InCubic);
    slide->setEndValue(QPoint(0, layer->height()));
    QObject::connect(slide, &QPropertyAnimation::finished, layer, [layer, finish] {
        layer->hide();
        finish();
    });
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void ViewController::performSegueWithIdentifier(const QString& identifier, QObject* sender)
{
    if (m_storyboard)
        m_storyboard->performSegue(*this, identifier, sender);
}

void ViewController::prepareForSegue(StoryboardSegue& /*segue*/, QObject* /*sender*/) {}

} // namespace platform
