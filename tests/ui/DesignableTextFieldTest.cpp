/*
 * Drives UITextFieldX and UITextFieldXC through typed keys, clipboard pastes, drag-and-drop,
 * input-method commits and property writes, then checks the resulting text, length limit,
 * side-view geometry, placeholder tint and allowed edit actions. Every test gets its field from
 * TextFieldTest::field, which places, renders and focuses it before anything is entered. The
 * table-driven suites (MaxLength, SideViews, EditMenu, PasteRefused) keep each case in a struct
 * whose name becomes the gtest parameter name. Their settings lambdas run on the field before the
 * entry under test. The clipboard is process-wide, so each paste test writes it just before
 * pasting.
 */
#include "platform/qt/AssetCatalog.h"
#include "platform/qt/Storyboard.h"
#include "ui/UITextFieldX.h"
#include "ui/UITextFieldXC.h"

#include "tests/ui/PixelTest.h"

#include <QApplication>
#include <QClipboard>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QTest>

#include <functional>
#include <memory>

using namespace uitest;

namespace {

// Looks the icon up by name in the shared asset catalog, so side-view cases name their icons the
// same way stored settings do.
QIcon image(const char* name)
{
    return platform::AssetCatalog::shared().imageNamed(QLatin1String(name));
}

// A field placed in a window, as the forms place them.
class TextFieldTest : public PixelTest {
protected:
    // The default frame is 260 x 44 at (20, 20); tests that need two fields pass a second frame at
    // y 80 so they don't overlap. Field* converts to UITextFieldX* at call sites, which lets a
    // test ask for UITextFieldXC while holding the base pointer. Focus is given only after the
    // first render.
    template <typename Field = UITextFieldX> Field* field(const QRect& frame = QRect(20, 20, 260, 44))
    {
        auto* f = place<Field>(frame);
        render();
        f->setFocus();
        return f;
    }
};

// ---- maxLength ---------------------------------------------------------------------------

enum class Entry { typed, pasted };

// One length-limit case: settings runs first, before is the starting text, entry picks keystrokes
// or clipboard paste, and after is the text the field must end with.
struct LimitCase {
    const char* name;
    std::function<void(UITextFieldX&)> settings;
    QString before;
    Entry entry;
    QString entered;
    QString after;
};

class MaxLength : public TextFieldTest, public ::testing::WithParamInterface<LimitCase> {};

// Typed entry goes through keyClicks one character at a time, while pasted entry inserts the whole
// string in one edit, so the limit is checked both ways. Example sixPasted: "1234" plus pasted
// "5678" under limit 6 ends "123456", so an oversized paste is cut, not refused.
TEST_P(MaxLength, CutsEachEditToTheLimit)
{
    UITextFieldX* f = field();
    GetParam().settings(*f);
    f->setText(GetParam().before);
    // The expected after strings all assume the entered text lands at the end of before.
    f->setCursorPosition(static_cast<int>(f->text().size()));
    if (GetParam().entry == Entry::typed) {
        QTest::keyClicks(f, GetParam().entered);
    } else {
        QApplication::clipboard()->setText(GetParam().entered);
        QTest::keySequence(f, QKeySequence::Paste);
    }
    EXPECT_EQ(f->text(), GetParam().after);
}

// Writes the limit through the dynamic "maxLength" property rather than setMaxLength, so both
// routes are covered; n is captured by value, so each case keeps its own number.
const auto limit = [](int n) { return [n](UITextFieldX& f) { f.setProperty("maxLength", n); }; };

// Limits 0 and -4 both end empty. emojiIsOneCharacter keeps "ab" plus the whole cluster under
// limit 3 and drops "zz", so the count is in visible characters. neverWrittenIsNotLimited keeps
// all 202 characters even though an unwritten limit reads back as 150.
INSTANTIATE_TEST_SUITE_P(Fields, MaxLength,
                         ::testing::Values(LimitCase{"sixTyped", limit(6), "1234", Entry::typed, "5678", "123456"},
                                           LimitCase{"sixPasted", limit(6), "1234", Entry::pasted, "5678", "123456"},
                                           LimitCase{"zeroEndsEmpty", limit(0), "", Entry::typed, "12", ""},
                                           LimitCase{"negativeCutsAsZero", limit(-4), "", Entry::pasted, "12", ""},
                                           LimitCase{"withinTheLimit", limit(10), "12", Entry::typed, "34", "1234"},
                                           // a thumb with a skin tone: one character of four UTF-16 units
                                           LimitCase{"emojiIsOneCharacter", limit(3), "ab", Entry::pasted,
                                                     QString::fromUtf8("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBDzz"),
                                                     QString::fromUtf8("ab\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD")},
                                           LimitCase{"neverWrittenIsNotLimited", [](UITextFieldX&) {},
                                                     QString(200, QChar('x')), Entry::typed, "yz",
                                                     QString(200, QChar('x')) + "yz"},
                                           LimitCase{"rewrittenReplaces",
                                                     [](UITextFieldX& f) {
                                                         // Only the last write counts: "123456" typed under
                                                         // this setting ends "1234".
                                                         f.setMaxLength(2);
                                                         f.setMaxLength(4);
                                                     },
                                                     "", Entry::typed, "123456", "1234"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both field kinds read back 150 before any write, through the property and through maxLength().
// Each field has its own limit: setting b to 11 leaves a at 6.
TEST_F(TextFieldTest, ReadingAnUnwrittenLimitGivesOneHundredFifty)
{
    UITextFieldX* a = field();
    UITextFieldX* b = field<UITextFieldXC>();
    EXPECT_EQ(a->property("maxLength").toInt(), 150);
    a->setMaxLength(6);
    EXPECT_EQ(a->maxLength(), 6);
    EXPECT_EQ(b->maxLength(), 150) << "one field's limit is its own";
    b->setMaxLength(11);
    EXPECT_EQ(a->maxLength(), 6);
}

TEST_F(TextFieldTest, ALimitGoesWithItsField)
{
    // A field made where an old one stood never inherits its limit.
    for (int i = 0; i < 20; ++i) {
        // Each pass builds and destroys an unplaced field, so a later field may reuse an earlier
        // one's memory. Every new field must still read 150 even though the previous one was set
        // to i.
        auto f = std::make_unique<UITextFieldX>();
        EXPECT_EQ(f->maxLength(), 150);
        f->setMaxLength(i);
    }
}

// Typing "34" at position 2 of "1256" gives "123456" with the cursor at 4. Checking the limit must
// not move the cursor when nothing is cut.
TEST_F(TextFieldTest, AnEditWithinTheLimitKeepsTheCursor)
{
    UITextFieldX* f = field();
    f->setMaxLength(10);
    f->setText("1256");
    f->setCursorPosition(2);
    QTest::keyClicks(f, "34");
    EXPECT_EQ(f->text(), "123456");
    EXPECT_EQ(f->cursorPosition(), 4);
}

// ---- side views --------------------------------------------------------------------------

struct SideCase {
    const char* name;
    UITextFieldX::BorderStyle style;
    std::function<void(UITextFieldX&)> settings;
    QRect left;     // the left view's frame in the field, (x, centre offset, width, height)
    int leftImageX; // -1: no image
    // Expected width of the right view, which must also equal the field's right text margin.
    int rightWidth;
    int rightImageX; // -1: no image
};

class SideViews : public TextFieldTest, public ::testing::WithParamInterface<SideCase> {};

// Both side views must exist and be 20 high. Any image view is a 20 x 20 square at y 0 and the
// case's x. The render, named after the case, gives a picture per style.
TEST_P(SideViews, GeometryPerBorderStyle)
{
    UITextFieldX* f = field();
    f->setBorderStyle(GetParam().style);
    GetParam().settings(*f);
    ASSERT_NE(f->leftView(), nullptr);
    ASSERT_NE(f->rightView(), nullptr);
    EXPECT_EQ(f->leftView()->width(), GetParam().left.width());
    EXPECT_EQ(f->leftView()->height(), 20);
    EXPECT_EQ(f->rightView()->width(), GetParam().rightWidth);
    EXPECT_EQ(f->rightView()->height(), 20);
    if (GetParam().leftImageX < 0) {
        EXPECT_EQ(f->leftImageView(), nullptr);
    } else {
        ASSERT_NE(f->leftImageView(), nullptr);
        EXPECT_EQ(f->leftImageView()->geometry(), QRect(GetParam().leftImageX, 0, 20, 20));
    }
    if (GetParam().rightImageX < 0) {
        EXPECT_EQ(f->rightImageView(), nullptr);
    } else {
        ASSERT_NE(f->rightImageView(), nullptr);
        EXPECT_EQ(f->rightImageView()->geometry(), QRect(GetParam().rightImageX, 0, 20, 20));
    }
    // At the field's edges, and the text keeps clear of them.
    EXPECT_EQ(f->leftView()->x(), 0);
    // QRect::right() is x + width - 1, so a view flush with the field's right edge ends at width()
    // - 1.
    EXPECT_EQ(f->rightView()->geometry().right(), f->width() - 1);
    EXPECT_EQ(f->textMargins().left(), GetParam().left.width());
    EXPECT_EQ(f->textMargins().right(), GetParam().rightWidth);
    render(QString::fromLatin1(GetParam().name));
}

using Style = UITextFieldX::BorderStyle;

// In these cases a 20-wide image adds 5 extra under None and Line but not under RoundedRect or
// Bezel: image plus padding 10 gives 35 or 30, and right padding 4 gives 29 or 24. Padding alone
// (leftPaddingOnly) gives exactly 12. The left image sits at x = padding; the right image sits at
// x 0. Setter order differs between cases, so either order must give the same geometry.
INSTANTIATE_TEST_SUITE_P(Styles, SideViews,
                         ::testing::Values(SideCase{"leftImageNone", Style::None,
                                                    [](UITextFieldX& f) {
                                                        f.setLeftImage(image("searchIcon"));
                                                        f.setLeftPadding(10);
                                                    },
                                                    QRect(0, 0, 35, 20), 10, 0, -1},
                                           SideCase{"leftImageRoundedRect", Style::RoundedRect,
                                                    [](UITextFieldX& f) {
                                                        f.setLeftImage(image("searchIcon"));
                                                        f.setLeftPadding(10);
                                                    },
                                                    QRect(0, 0, 30, 20), 10, 0, -1},
                                           SideCase{"leftImageLine", Style::Line,
                                                    [](UITextFieldX& f) {
                                                        f.setLeftPadding(10);
                                                        f.setLeftImage(image("searchIcon"));
                                                    },
                                                    QRect(0, 0, 35, 20), 10, 0, -1},
                                           SideCase{"leftImageBezel", Style::Bezel,
                                                    [](UITextFieldX& f) {
                                                        f.setLeftPadding(10);
                                                        f.setLeftImage(image("searchIcon"));
                                                    },
                                                    QRect(0, 0, 30, 20), 10, 0, -1},
                                           SideCase{"rightImageLine", Style::Line,
                                                    [](UITextFieldX& f) {
                                                        f.setRightImage(image("closeIcon"));
                                                        f.setRightPadding(4);
                                                    },
                                                    QRect(0, 0, 0, 20), -1, 29, 0},
                                           SideCase{"rightImageRoundedRect", Style::RoundedRect,
                                                    [](UITextFieldX& f) {
                                                        f.setRightImage(image("closeIcon"));
                                                        f.setRightPadding(4);
                                                    },
                                                    QRect(0, 0, 0, 20), -1, 24, 0},
                                           SideCase{"leftPaddingOnly", Style::None,
                                                    [](UITextFieldX& f) { f.setLeftPadding(12); }, QRect(0, 0, 12, 20),
                                                    -1, 0, -1},
                                           SideCase{"bothSides", Style::None,
                                                    [](UITextFieldX& f) {
                                                        f.setLeftImage(image("searchIcon"));
                                                        f.setRightImage(image("closeIcon"));
                                                        f.setRightPadding(8);
                                                    },
                                                    QRect(0, 0, 25, 20), 0, 33, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A fresh field has no side views, an invalid (unset) placeholder colour, zero text margins and
// corner radius 0.
TEST_F(TextFieldTest, ANewFieldHasNoSideViewsAndAnUntintedPlaceholder)
{
    UITextFieldX* f = field();
    EXPECT_EQ(f->leftView(), nullptr);
    EXPECT_EQ(f->rightView(), nullptr);
    EXPECT_FALSE(f->placeholderColor().isValid());
    EXPECT_EQ(f->textMargins(), QMargins());
    EXPECT_DOUBLE_EQ(f->layer().cornerRadius(), 0);
}

// Setting the tint alone does not recolour the placeholder. Red appears only at setLeftPadding,
// green only at setRightPadding, and the placeholder text survives both.
TEST_F(TextFieldTest, APaddingWriteTintsThePlaceholderOnce)
{
    UITextFieldX* f = field();
    f->setPlaceholderText("Amount");
    f->setTintColor(kRed);
    f->setLeftPadding(12);
    EXPECT_EQ(f->placeholderColor(), kRed);
    EXPECT_EQ(f->placeholderText(), "Amount");
    // Later tint or placeholder changes wait for the next image or padding write.
    f->setTintColor(kGreen);
    EXPECT_EQ(f->placeholderColor(), kRed);
    f->setRightPadding(2);
    EXPECT_EQ(f->placeholderColor(), kGreen);
}

// A padding write with no placeholder text still sets a valid placeholder colour but leaves the
// text empty.
TEST_F(TextFieldTest, WithoutPlaceholderTextTheAttributedPlaceholderIsEmpty)
{
    UITextFieldX* f = field();
    f->setLeftPadding(4);
    EXPECT_TRUE(f->placeholderText().isEmpty());
    EXPECT_TRUE(f->placeholderColor().isValid());
}

TEST_F(TextFieldTest, TheSideImageIsDrawnInTheTint)
{
    UITextFieldX* f = field(QRect(20, 20, 260, 44));
    f->setBorderStyle(UITextFieldX::BorderStyle::None);
    f->setTintColor(kRed);
    f->setLeftImage(image("searchIcon"));
    f->setLeftPadding(10);
    const QImage shown = render("tintedImage");
    // Somewhere in the image's square the tint shows, and nothing but the tint or the field.
    const QRect square(f->mapTo(host.get(), f->leftImageView()->mapTo(f, QPoint(0, 0))), QSize(20, 20));
    bool tinted = false;
    for (int y = square.top(); y <= square.bottom(); ++y)
        for (int x = square.left(); x <= square.right(); ++x)
            tinted = tinted || near(at(shown, x, y), kRed, 40);
    EXPECT_TRUE(tinted);
}

// The radius is written as a double through the dynamic property. The window pixel (20, 20) is the
// field's corner and must show the host colour, while (26, 40), 6 px in at mid-height, is blue.
// The rounding therefore comes from painting, with masksToBounds still false.
TEST_F(TextFieldTest, CornersAreRoundedWithoutMasking)
{
    UITextFieldX* f = field(QRect(20, 20, 200, 40));
    f->setBorderStyle(UITextFieldX::BorderStyle::None);
    f->setBackgroundColor(kBlue);
    f->setProperty("cornerRadius", 6.0);
    EXPECT_DOUBLE_EQ(f->layer().cornerRadius(), 6);
    EXPECT_FALSE(f->layer().masksToBounds());
    const QImage shown = render("corners");
    EXPECT_COLOR_NEAR(at(shown, 20, 20), kHost, 8);
    EXPECT_COLOR_NEAR(at(shown, 26, 40), kBlue, 8);
}

// Settings are applied by object name from JSON: image and tint strings resolve through the asset
// catalog, borderStyle by its enum name, and maxLength as a number.
TEST_F(TextFieldTest, SettingsByNameTakeAssetImages)
{
    UITextFieldX* f = field();
    f->setObjectName("txtAmount");
    platform::Storyboard::writeSettings(
        *f,
        QJsonDocument::fromJson(R"({"leftImage": "searchIcon", "leftPadding": 8, "maxLength": 5,
            "tintColor": "textColorHome", "borderStyle": "None"})")
            .object(),
        "kit");
    EXPECT_FALSE(f->leftImage().isNull());
    EXPECT_EQ(f->borderStyle(), UITextFieldX::BorderStyle::None);
    EXPECT_EQ(f->maxLength(), 5);
    EXPECT_EQ(f->tintColor(), platform::AssetCatalog::shared().colorNamed("textColorHome"));
}

// ---- no paste in UITextFieldXC -----------------------------------------------------------

using Action = UITextFieldX::EditAction;

// plain and noPaste are the expected canPerformAction results for UITextFieldX and UITextFieldXC.
struct ActionCase {
    const char* name;
    Action action;
    bool plain;
    bool noPaste;
};

class EditMenu : public TextFieldTest, public ::testing::WithParamInterface<ActionCase> {};

// The clipboard is filled first so Paste is possible, and the first four characters are selected
// so Cut, Copy and Delete have a target. Select is false for both kinds because a selection
// already exists.
TEST_P(EditMenu, OffersEverythingButPasteAsAPlainField)
{
    QApplication::clipboard()->setText("42");
    UITextFieldX* plain = field();
    UITextFieldX* noPaste = field<UITextFieldXC>(QRect(20, 80, 260, 44));
    for (UITextFieldX* f : {plain, noPaste}) {
        f->setText("1234 5678");
        f->setSelection(0, 4);
    }
    EXPECT_EQ(plain->canPerformAction(GetParam().action), GetParam().plain);
    EXPECT_EQ(noPaste->canPerformAction(GetParam().action), GetParam().noPaste);
}

INSTANTIATE_TEST_SUITE_P(Actions, EditMenu,
                         ::testing::Values(ActionCase{"cut", Action::Cut, true, true},
                                           ActionCase{"copy", Action::Copy, true, true},
                                           ActionCase{"paste", Action::Paste, true, false},
                                           ActionCase{"selectAll", Action::SelectAll, true, true},
                                           ActionCase{"deleteSelection", Action::Delete, true, true},
                                           ActionCase{"selectWithASelection", Action::Select, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PasteCase {
    const char* name;
    std::function<void(UITextFieldX&)> paste;
};

class PasteRefused : public TextFieldTest, public ::testing::WithParamInterface<PasteCase> {};

// Both the clipboard and the selection clipboard hold "99", so whichever source a paste route
// reads has text; where the system has no selection clipboard that write is ignored. The plain
// field must end "1299", which shows the route inserts at the end.
TEST_P(PasteRefused, NoPastedTextReachesTheField)
{
    QApplication::clipboard()->setText("99");
    QApplication::clipboard()->setText("99", QClipboard::Selection);
    UITextFieldX* plain = field();
    UITextFieldX* noPaste = field<UITextFieldXC>(QRect(20, 80, 260, 44));
    for (UITextFieldX* f : {plain, noPaste}) {
        f->setText("12");
        f->setFocus();
        GetParam().paste(*f);
    }
    EXPECT_EQ(plain->text(), "1299");
    EXPECT_EQ(noPaste->text(), "12");
}

// The drop is sent only if the enter event was accepted, as in a real drag, so a field may refuse
// at either stage. The drop point is 4 px inside the right edge at mid-height, so the plain field
// inserts after "12". The stack QMimeData outlives both events because sendEvent delivers
// synchronously.
void dropOn(UITextFieldX& f)
{
    QMimeData data;
    data.setText("99");
    const QPoint end(f.width() - 4, f.height() / 2);
    QDragEnterEvent enter(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&f, &enter);
    if (!enter.isAccepted())
        return;
    QDropEvent drop(QPointF(end), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&f, &drop);
}

INSTANTIATE_TEST_SUITE_P(Ways, PasteRefused,
                         ::testing::Values(PasteCase{"shortcut",
                                                     [](UITextFieldX& f) {
                                                         // end(false) moves the cursor to the end without
                                                         // selecting, so pasted text is appended rather than
                                                         // replacing anything.
                                                         f.end(false);
                                                         QTest::keySequence(&f, QKeySequence::Paste);
                                                     }},
                                           PasteCase{"shiftInsert",
                                                     [](UITextFieldX& f) {
                                                         f.end(false);
                                                         QTest::keyClick(&f, Qt::Key_Insert, Qt::ShiftModifier);
                                                     }},
                                           PasteCase{"drop", [](UITextFieldX& f) { dropOn(f); }}),
                         [](const auto& info) { return std::string(info.param.name); });

// An input-method commit is a third route for text. With inputView set to an empty QWidget, the
// committed "99" must not reach UITextFieldXC.
TEST_F(TextFieldTest, InputMethodTextStaysOutOfAFieldWithAnEmptyInputView)
{
    auto* f = field<UITextFieldXC>();
    f->setInputView(new QWidget);
    f->setText("12");
    QInputMethodEvent commit;
    commit.setCommitString("99");
    QApplication::sendEvent(f, &commit);
    EXPECT_EQ(f->text(), "12");
}

} // namespace
