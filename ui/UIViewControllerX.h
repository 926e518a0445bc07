#pragma once

#include "platform/qt/navigation/ViewController.h"

// A screen that chooses the light or the default status-bar style. The
// desktop has no status bar: the style a shown screen prefers is published on
// its window as the property named by kStatusBarStyleProperty (an int, the
// StatusBarStyle value), read each time the screen is shown, so that a window
// that draws a status bar (or a phone port) can follow it.
class UIViewControllerX : public platform::ViewController {
    Q_OBJECT
    Q_PROPERTY(bool lightStatusBar READ lightStatusBar WRITE setLightStatusBar)
public:
    enum class StatusBarStyle { Default = 0, LightContent = 1 };
    static constexpr const char* kStatusBarStyleProperty = "preferredStatusBarStyle";

    explicit UIViewControllerX(QWidget* parent = nullptr);

    bool lightStatusBar() const { return m_lightStatusBar; }
    // Stored only: the window sees the change the next time the screen is shown.
    void setLightStatusBar(bool light) { m_lightStatusBar = light; }

    virtual StatusBarStyle preferredStatusBarStyle() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_lightStatusBar = false;
};
