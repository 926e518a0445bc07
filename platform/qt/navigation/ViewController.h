#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace platform {

class NavigationController;
class PresentationLayer;
class Storyboard;
class StoryboardSegue;

// A screen: its view is the widget itself. The container that shows it calls
// the lifecycle in the platform's order: viewDidLoad once, then
// viewWillAppear/viewDidAppear on every appearance.
class ViewController : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
public:
    enum class PresentationStyle { FullScreen, PageSheet };
    enum class SheetDetent { Medium, Large };

    explicit ViewController(QWidget* parent = nullptr);
    ~ViewController() override;

    // Loads the view (form and viewDidLoad) the first time it is asked for.
    QWidget* view();
    bool isViewLoaded() const { return m_viewLoaded; }
    void loadViewIfNeeded();

    virtual void loadView() {}
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}

    // The navigation container this screen (or the screen that contains it) sits in.
    NavigationController* navigationController() const;

    // Modal presentation inside the one window: the presented screen covers
    // the window (or, as a page sheet, its lower part over a dimmed backdrop)
    // and takes all input until dismissed; alerts stay above it.
    void presentViewController(ViewController* controller, bool animated, std::function<void()> completion = {});
    void dismissViewControllerAnimated(bool animated, std::function<void()> completion = {});
    ViewController* presentedViewController() const { return m_presented; }
    ViewController* presentingViewController() const { return m_presenting; }

    PresentationStyle modalPresentationStyle() const { return m_presentationStyle; }
    void setModalPresentationStyle(PresentationStyle style) { m_presentationStyle = style; }
    // Heights a page sheet may take; the first one is where it opens.
    QList<SheetDetent> sheetDetents() const { return m_detents; }
    void setSheetDetents(QList<SheetDetent> detents) { m_detents = std::move(detents); }

    // Segues of the interface file that created this screen.
    void performSegueWithIdentifier(const QString& identifier, QObject* sender);
    virtual void prepareForSegue(StoryboardSegue& segue, QObject* sender);
    Storyboard* storyboard() const { return m_storyboard.get(); }
    void setStoryboard(std::shared_ptr<Storyboard> storyboard) { m_storyboard = std::move(storyboard); }
    QString sceneIdentifier() const { return m_sceneIdentifier; }
    void setSceneIdentifier(const QString& identifier) { m_sceneIdentifier = identifier; }

    QColor backgroundColor() const { return palette().color(QPalette::Window); }
    void setBackgroundColor(const QColor& color);

    QString title() const { return m_title; }
    void setTitle(const QString& title);

    // Containers call these around showing and hiding a screen.
    void beginAppearance(bool appearing, bool animated);
    void endAppearance(bool appearing, bool animated);

signals:
    void titleChanged(const QString& title);

private:
    void finishDismissal(bool animated, std::function<void()> completion);

    bool m_viewLoaded = false;
    bool m_loadingView = false;
    QPointer<ViewController> m_presented;
    QPointer<ViewController> m_presenting;
    QPointer<PresentationLayer> m_presentationLayer;
    PresentationStyle m_presentationStyle = PresentationStyle::FullScreen;
    QList<SheetDetent> m_detents{SheetDetent::Large};
    std::shared_ptr<Storyboard> m_storyboard;
    QString m_sceneIdentifier;
    QString m_title;
};

} // namespace platform
