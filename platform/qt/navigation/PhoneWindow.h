#pragma once

#include <QPointer>
#include <QWidget>

namespace platform {

class ViewController;

class OverlayStack;

// The application's one window, phone-sized by default. It shows the root
// screen, and owns the stack of modal overlays above it (presented screens and
// sheets, alerts, progress overlays), which decides their order.
class PhoneWindow : public QWidget {
    Q_OBJECT
public:
    explicit PhoneWindow(QWidget* parent = nullptr);

    static PhoneWindow* of(const QWidget* widget);

    ViewController* rootViewController() const { return m_root; }
    void setRootViewController(ViewController* controller);

    OverlayStack& overlays() const { return *m_overlays; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    OverlayStack* m_overlays;
    QPointer<ViewController> m_root;
    bool m_rootAppeared = false;
};

} // namespace platform
