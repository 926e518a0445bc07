/*
 * Drives HelpViewController through its user interface in a real window. Each test builds a
 * navigation stack whose root is a plain screen, instantiates the help screen from the Main
 * storyboard and pushes it, then clicks links, page buttons, keys and Back and checks the web
 * view's URL, text, history and controls. Outside links go to RecordingUrlHandlers, which only
 * records them. Tests that write their own pages call useTestResources before openHelp, and
 * TearDown puts the shipped resource path back. Screenshots record the states the tests pass
 * through.
 */
#include "app/HelpViewController.h"
#include "platform/core/Bundle.h"
#include "platform/core/Console.h"
#include "platform/qt/Storyboard.h"
#include "platform/qt/navigation/NavigationController.h"
#include "platform/qt/navigation/PhoneWindow.h"
#include "tests/support/UiTest.h"

#include <QImage>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Accepts every scheme and records each URL it is asked to open, returning success, so tests see
// exactly what would have gone to the desktop.
class RecordingUrlHandlers : public platform::UrlHandlers {
public:
    bool hasHandlerForScheme(const std::string& /*scheme*/) const override { return true; }
    bool openURL(const std::string& url) override
    {
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

// The help screen pushed above a plain screen, reading its page from a
// resource folder of the test's own unless a test asks for the shipped one.
class HelpViewControllerTest : public testsupport::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        resources = dataFolder() / "resources";
        fs::create_directories(resources);
        handlers = std::make_shared<RecordingUrlHandlers>();
        // The scene as the interface file makes it, read before a test moves
        // the resources to a folder of its own.
        platform::Storyboard::registerControllerClass(QStringLiteral("HelpViewController"),
                                                      [] { return new HelpViewController; });
        board = platform::Storyboard::storyboardWithName(QStringLiteral("Main"));
    }

    void TearDown() override
    {
        // The window and its screens go first, before the resource path is restored and the base
        // fixture tears down.
        window.reset();
        // Only a test that called useTestResources has a path to restore.
        if (!m_shippedResources.empty())
            platform::Bundle::setMainResourcePath(m_shippedResources);
        UiTest::TearDown();
    }

    void write(const std::string& name, const std::string& bytes) const
    {
        fs::create_directories((resources / name).parent_path());
        std::ofstream(resources / name, std::ios::binary) << bytes;
    }

    // setMainResourcePath returns the previous path, which is kept so TearDown can put it back.
    void useTestResources() { m_shippedResources = platform::Bundle::setMainResourcePath(resources); }

    void openHelp()
    {
        window = std::make_unique<platform::PhoneWindow>();
        nav = new platform::NavigationController;
        // The root hides the bar so tests can see that the help screen shows it; the root also
        // gives Back a screen to return to.
        nav->setNavigationBarHidden(true);
        nav->setRootViewController(new platform::ViewController);
        window->setRootViewController(nav);
        window->show();
        processEvents();
        ASSERT_NE(board, nullptr);
        help = qobject_cast<HelpViewController*>(board->instantiateViewControllerWithIdentifier("helpVC"));
        ASSERT_NE(help, nullptr);
        // The handlers are set before the push, so loading and every later link click already use
        // the recording ones.
        help->setUrlHandlers(handlers);
        nav->pushViewController(help, false);
        processEvents();
        ASSERT_NE(help->webView, nullptr);
        web = help->webView;
    }

    // Clicks the link whose text is the given one, as the user would.
    void clickLink(const QString& text)
    {
        QTextCursor found = web->document()->find(text);
        ASSERT_FALSE(found.isNull()) << text.toStdString();
        QTextCursor inside(web->document());
        // One character into the found text puts the cursor inside the link rather than on its
        // edge; scrolling it into view keeps the click point on the viewport.
        inside.setPosition(found.selectionStart() + 1);
        web->setTextCursor(inside);
        web->ensureCursorVisible();
        processEvents();
        // cursorRect is in viewport coordinates, the same widget the click is sent to.
        const QPoint at = web->cursorRect(inside).center();
        QTest::mouseClick(web->viewport(), Qt::LeftButton, {}, at);
        processEvents();
    }

    QUrl pageUrl(const std::string& name) const
    {
        return QUrl::fromLocalFile(QString::fromStdString((resources / name).string()));
    }

    fs::path resources;
    std::shared_ptr<RecordingUrlHandlers> handlers;
    std::shared_ptr<platform::Storyboard> board;
    std::unique_ptr<platform::PhoneWindow> window;
    platform::NavigationController* nav = nullptr;
    HelpViewController* help = nullptr;
    platform::WebView* web = nullptr;

private:
    fs::path m_shippedResources;
};

TEST_F(HelpViewControllerTest, TheShippedPageIsShownWithTheBarAndItsPageControls)
{
    platform::ConsoleCapture console;
    openHelp();
    EXPECT_TRUE(console.lines().empty());
    EXPECT_FALSE(nav->isNavigationBarHidden());
    // The bar's shadow image is set, to an empty image, rather than left unset.
    ASSERT_TRUE(nav->navigationBar()->shadowImage().has_value());
    EXPECT_TRUE(nav->navigationBar()->shadowImage()->isNull());
    EXPECT_EQ(web->documentTitle(), "Tarvolen Help");
    EXPECT_TRUE(web->toPlainText().contains("Where your data is kept"));
    EXPECT_TRUE(web->allowsBackForwardNavigationGestures());
    EXPECT_TRUE(web->allowsLinkPreview());
    EXPECT_TRUE(web->previousPageButton()->isVisible());
    EXPECT_FALSE(web->previousPageButton()->isEnabled()) << "nothing to go back to yet";
    EXPECT_EQ(web->previousPageButton()->accessibleName(), "Previous Page");
    EXPECT_EQ(web->nextPageButton()->accessibleName(), "Next Page");
    EXPECT_EQ(web->accessibleDescription(), "webView");
    screenshot(window.get(), "top");

    // A contents entry moves within the page and can be walked back.
    clickLink(QStringLiteral("Where your data is kept, and how to clear it"));
    // A contents link only changes the fragment, so the page scrolls and nothing is handed to the
    // handlers.
    EXPECT_EQ(web->url().fragment(), "data");
    EXPECT_GT(web->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(handlers->opened.empty());
    screenshot(window.get(), "data_section");
    // Alt+Left goes back to the page without a fragment, which enables Next.
    QTest::keyClick(web, Qt::Key_Left, Qt::AltModifier);
    processEvents();
    EXPECT_FALSE(web->url().hasFragment());
    EXPECT_TRUE(web->nextPageButton()->isEnabled());
}

TEST_F(HelpViewControllerTest, RelativeLinksAndImagesResolveAgainstThePageAndBuildAHistory)
{
    QImage dot(4, 4, QImage::Format_RGB32);
    dot.fill(Qt::black);
    fs::create_directories(resources / "images");
    ASSERT_TRUE(dot.save(QString::fromStdString((resources / "images" / "dot.png").string())));
    write("HelpPage.html", "<html><body><h1>Local Help</h1><p><img src=\"images/dot.png\"></p>"
                           "<p><a href=\"guide/second.html#part\">Second</a></p></body></html>");
    write("guide/second.html", "<html><body><h1>Second page</h1><p id=\"part\">Part</p>"
                               "<p><a href=\"../HelpPage.html\">Home</a></p></body></html>");
    useTestResources();
    openHelp();

    EXPECT_EQ(web->url(), pageUrl("HelpPage.html")) << "the page's own location is its base";
    EXPECT_TRUE(web->toPlainText().contains("Local Help"));
    // The image is looked up by its relative name, which resolves only if the page's base URL is
    // its own file.
    const QVariant image = web->document()->resource(QTextDocument::ImageResource, QUrl("images/dot.png"));
    EXPECT_TRUE(image.isValid()) << "the image beside the page is found";

    clickLink(QStringLiteral("Second"));
    EXPECT_EQ(web->url().adjusted(QUrl::RemoveFragment), pageUrl("guide/second.html"));
    EXPECT_EQ(web->url().fragment(), "part");
    EXPECT_TRUE(web->toPlainText().contains("Second page"));
    EXPECT_TRUE(web->previousPageButton()->isEnabled());
    screenshot(window.get(), "second_page");

    // The page read at first comes back on the way back, not a second reading of the file.
    write("HelpPage.html", "<html><body><h1>Changed on disk</h1></body></html>");
    // Back shows the content read the first time, although the file on disk now says something
    // else.
    QTest::mouseClick(web->previousPageButton(), Qt::LeftButton);
    processEvents();
    EXPECT_EQ(web->url(), pageUrl("HelpPage.html"));
    EXPECT_TRUE(web->toPlainText().contains("Local Help"));
    QTest::mouseClick(web->nextPageButton(), Qt::LeftButton);
    processEvents();
    EXPECT_TRUE(web->toPlainText().contains("Second page"));
    EXPECT_TRUE(handlers->opened.empty());
}

TEST_F(HelpViewControllerTest, LinksToOtherPlacesGoToTheDesktopAndNeverOpenInside)
{
    write("HelpPage.html", "<html><body><h1>Links</h1><p><a href=\"https://example.org/a?b=1\">Site</a></p>"
                           "<p><a href=\"mailto:someone@example.org\">Mail</a></p>"
                           "<p><a href=\"missing.html\">Missing</a></p></body></html>");
    useTestResources();
    openHelp();
    const QString before = web->toPlainText();

    clickLink(QStringLiteral("Site"));
    clickLink(QStringLiteral("Mail"));
    // Both outside links reach the handlers with their URLs unchanged and in click order.
    EXPECT_EQ(handlers->opened, (std::vector<std::string>{"https://example.org/a?b=1", "mailto:someone@example.org"}));
    clickLink(QStringLiteral("Missing"));
    // A relative link to a local file that does not exist is neither opened inside nor handed out.
    EXPECT_EQ(handlers->opened.size(), 2u) << "a local page is never handed to the desktop";

    EXPECT_EQ(web->url(), pageUrl("HelpPage.html")) << "the view stays on its page";
    EXPECT_EQ(web->toPlainText(), before);
    // None of the three clicks added a history entry.
    EXPECT_FALSE(web->isBackwardAvailable());
}

TEST_F(HelpViewControllerTest, AMissingPageLeavesTheViewEmptyAndItsSettingsUntouched)
{
    useTestResources();
    platform::ConsoleCapture console;
    openHelp();
    // With no page the reading error is logged and the view keeps its defaults: gestures, link
    // preview and the previous-page button stay off.
    EXPECT_EQ(console.lines(), std::vector<std::string>{"File reading error"});
    EXPECT_TRUE(web->toPlainText().isEmpty());
    EXPECT_TRUE(web->url().isEmpty());
    EXPECT_FALSE(web->allowsBackForwardNavigationGestures());
    EXPECT_FALSE(web->allowsLinkPreview());
    EXPECT_FALSE(web->previousPageButton()->isVisible());
    screenshot(window.get(), "missing");
}

TEST_F(HelpViewControllerTest, APageThatIsNotUtf8LeavesTheViewEmptyWithItsControlsOn)
{
    write("HelpPage.html", "<html><body><h1>Caf\xE9</h1></body></html>");
    useTestResources();
    platform::ConsoleCapture console;
    openHelp();
    // Unlike the missing case, a page that fails the UTF-8 check still has the view's settings
    // turned on although nothing is shown.
    EXPECT_EQ(console.lines(), std::vector<std::string>{"File HTML error"});
    EXPECT_TRUE(web->toPlainText().isEmpty());
    EXPECT_TRUE(web->url().isEmpty());
    EXPECT_TRUE(web->allowsBackForwardNavigationGestures());
    EXPECT_TRUE(web->allowsLinkPreview());
}

TEST_F(HelpViewControllerTest, BackLeavesTheHelpScreenWhateverPageItShows)
{
    write("HelpPage.html", "<html><body><p><a href=\"b.html\">B</a></p></body></html>");
    write("b.html", "<html><body><p>Page B</p></body></html>");
    useTestResources();
    openHelp();
    clickLink(QStringLiteral("B"));
    ASSERT_TRUE(web->toPlainText().contains("Page B"));

    // The QPointer becomes null once the help screen is destroyed, so the wait ends only when the
    // pop has finished and the screen is gone; Back leaves the screen even though the web view has
    // history of its own.
    QPointer<HelpViewController> leaving = help;
    QPushButton* back = help->findChild<QPushButton*>("btnBack");
    ASSERT_NE(back, nullptr);
    QTest::mouseClick(back, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !nav->isTransitioning() && !leaving; }, 5000));
    EXPECT_EQ(nav->viewControllers().size(), 1);
    EXPECT_FALSE(nav->isNavigationBarHidden()) << "the bar is left as it was";
}

} // namespace
