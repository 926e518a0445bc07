#pragma once

#include <QPointer>
#include <QWidget>

namespace platform {

class ViewController;

// The application's one window, phone-sized by default. It shows the root
// screen and stacks presentation layers (modal screens, sheets, alerts) above it.
class PhoneWindow : public QWidget {
    Q_OBJECT
public:
    explicit PhoneWindow(QWidget* parent = nullptr);

    static PhoneWindow* of(const QWidget* widget);

    ViewController* rootViewController() const { return m_root; }
    void setRootViewController(ViewController* controller);

    // A layer covering the whole window, kept at the window's size and on top.
    void addOverlayLayer(QWidget* layer);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QPointer<ViewController> m_root;
    bool m_rootAppeared = false;
};

} // namespace platform
