#pragma once

#include "platform/qt/navigation/ViewController.h"

#include <QImage>
#include <QList>
#include <QPointer>

#include <optional>

class QLabel;
class QToolButton;

namespace platform {

// The bar above the screens of a navigation stack: a back control, the top
// screen's title and a hairline shadow that a screen may replace.
class NavigationBar : public QWidget {
    Q_OBJECT
public:
    explicit NavigationBar(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const;
    void setBackVisible(bool visible);
    QToolButton* backButton() const { return m_back; }

    // An empty image removes the hairline; no image at all restores it.
    void setShadowImage(std::optional<QImage> image);
    const std::optional<QImage>& shadowImage() const { return m_shadow; }

    static constexpr int kHeight = 44;

signals:
    void backRequested();
    void hiddenChanged(bool hidden);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QToolButton* m_back;
    QLabel* m_title;
    std::optional<QImage> m_shadow;
};

// A stack of screens with a bar; pushes slide in from the right, pops slide back.
class NavigationController : public ViewController {
    Q_OBJECT
public:
    explicit NavigationController(QWidget* parent = nullptr);

    void setRootViewController(ViewController* controller);
    void pushViewController(ViewController* controller, bool animated);
    ViewController* popViewControllerAnimated(bool animated);
    void popToRootViewControllerAnimated(bool animated);

    QList<ViewController*> viewControllers() const;
    ViewController* topViewController() const;

    NavigationBar* navigationBar() const { return m_bar; }
    bool isNavigationBarHidden() const { return m_bar->isHidden(); }
    void setNavigationBarHidden(bool hidden, bool animated = false);

    // True while a push or pop is sliding.
    bool isTransitioning() const { return m_transitioning; }

    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutContent();
    QRect contentRect() const;
    void updateBar();
    void transition(ViewController* from, ViewController* to, bool forward, bool animated, std::function<void()> done);

    NavigationBar* m_bar;
    QWidget* m_content;
    QList<QPointer<ViewController>> m_stack;
    bool m_transitioning = false;
};

} // namespace platform
