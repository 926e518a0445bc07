/*
 * Checks that the compiled kit form builds the kit's control classes, and that
 * platform::Storyboard::writeSettings turns a JSON object of settings into widget properties.
 * Colours and images in those settings are looked up by name in the asset catalogue. Each case
 * builds widgets, writes its settings under the scene "kit", and reads the properties back; the
 * gallery also takes a screenshot. A parameterised suite writes one setting at a time into a label
 * and checks whether the console logged anything.
 */
#include "platform/core/Console.h"
#include "platform/qt/AssetCatalog.h"
#include "platform/qt/Storyboard.h"
#include "ui/AnimationTiming.h"
#include "ui/UIImageViewX.h"
#include "ui/UILabelX.h"
#include "ui/UISliderX.h"
#include "ui/UIViewAnchorPoint.h"
#include "ui/UIViewControllerX.h"
#include "ui/UIViewX.h"
#include "ui/UIViewXRadialGradient.h"
#include "ui/UIVisualEffectViewX.h"

#include "tests/support/UiTest.h"
#include "ui_KitForm.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

namespace {

// Text that does not parse as a JSON object yields an empty QJsonObject, so a mistyped case writes
// no settings instead of failing at compile time.
QJsonObject json(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// A name missing from the catalogue gives a default-constructed QColor instead of an empty
// optional, so the result can be compared with a property directly.
QColor asset(const char* name)
{
    return platform::AssetCatalog::shared().colorNamed(QLatin1String(name)).value_or(QColor());
}

class InterfaceFileTest : public testsupport::UiTest {
protected:
    // These cases watch the animations run; the fixture starts with them off.
    void SetUp() override
    {
        // The base SetUp leaves animations off, so this line must come after it; in the other
        // order the animations would stay off for these cases.
        UiTest::SetUp();
        ui::setAnimationsEnabled(true);
    }
};

// The form names the kit's classes by header; the compiled form makes them.
TEST_F(InterfaceFileTest, TheFormMakesTheKitsControls)
{
    // The controller is the widget setupUi fills; every control the form makes is created under
    // it.
    UIViewControllerX screen;
    Ui::KitForm form;
    form.setupUi(&screen);
    // qobject_cast yields null unless the object's run-time class is the named one or derives from
    // it, so each line shows the form made the kit class itself.
    EXPECT_NE(qobject_cast<UIViewX*>(form.viewGradient), nullptr);
    EXPECT_NE(qobject_cast<UIVisualEffectViewX*>(form.viewBlur), nullptr);
    EXPECT_NE(qobject_cast<UIViewXRadialGradient*>(form.viewRadial), nullptr);
    EXPECT_NE(qobject_cast<UIViewAnchorPoint*>(form.viewAnchor), nullptr);
    EXPECT_NE(qobject_cast<UIImageViewX*>(form.imgIcon), nullptr);
    EXPECT_NE(qobject_cast<UILabelX*>(form.lblBadge), nullptr);
    EXPECT_NE(qobject_cast<UISliderX*>(form.sliderAmount), nullptr);
    // Settings the form holds are written as it is made.
    EXPECT_EQ(form.viewGradient->cornerRadius(), 12);
    EXPECT_TRUE(form.viewGradient->horizontalGradient());
    EXPECT_TRUE(form.viewBlur->clipsToBounds());
    EXPECT_EQ(form.lblBadge->rotationAngle(), -4);
    EXPECT_TRUE(form.imgIcon->popIn());
}

// The look of every kit control, with colours and images from the asset catalogue by name.
TEST_F(InterfaceFileTest, Gallery)
{
    // Switched off again so the screenshot shows each control settled, not partway through an
    // animation.
    ui::setAnimationsEnabled(false);
    UIViewControllerX screen;
    Ui::KitForm form;
    form.setupUi(&screen);
    const QString scene = QStringLiteral("kit");
    using platform::Storyboard;
    // Colour values here are catalogue names, not colour values; lightStatusBar true is read back
    // at the end as status bar style 1 on the window.
    Storyboard::writeSettings(screen, json(R"({"backgroundColor": "bgColor", "lightStatusBar": true})"), scene);
    Storyboard::writeSettings(*form.viewGradient, json(R"({"firstColor": "textColorHome", "secondColor": "greenColor",
        "shadowOpacity": 0.4, "shadowColor": "textColorHome", "shadowRadius": 6, "shadowOffsetY": 4})"),
                              scene);
    Storyboard::writeSettings(*form.viewBlur, json(R"({"effectTintColor": "badgeColor", "borderColor": "redColor",
        "borderWidth": 1})"),
                              scene);
    Storyboard::writeSettings(*form.viewRadial,
                              json(R"({"InsideColor": "keypadColor", "OutsideColor": "textColorHome"})"), scene);
    // anchorPoint is written as an [x, y] pair and read back below as QPointF(0.25, 0.5).
    Storyboard::writeSettings(*form.viewAnchor,
                              json(R"({"backgroundColor": "badgeColor", "anchorPoint": [0.25, 0.5]})"), scene);
    Storyboard::writeSettings(*form.imgIcon, json(R"({"image": "worldIcon", "cornerRadius": 16, "borderWidth": 2,
        "borderColor": "greenColor", "backgroundColor": "keypadColor", "clipsToBounds": true, "shadowOpacity": 0.5,
        "shadowColor": "textColorHome", "shadowRadius": 4, "shadowOffsetY": 4, "contentMode": "ScaleAspectFit"})"),
                              scene);
    // The label takes its shadow through the settings ending in Layer; shadowOffsetLayer is a
    // [width, height] pair, read back as QSizeF(0, 3).
    Storyboard::writeSettings(*form.lblBadge, json(R"({"backgroundColor": "keypadColor", "borderColor": "textColorHome",
        "shadowOpacity": 0.5, "shadowColorLayer": "textColorHome", "shadowRadius": 3, "shadowOffsetLayer": [0, 3]})"),
                              scene);
    Storyboard::writeSettings(*form.sliderAmount, json(R"({"thumbImage": "tickIcon"})"), scene);
    // awakeFromNib is called only once every setting of the image view has been written.
    form.imgIcon->awakeFromNib();
    screen.resize(390, 600);
    screen.show();
    // Events are processed after show so layout and painting are done before the grab.
    processEvents();
    screenshot(&screen, QStringLiteral("all"));
    EXPECT_EQ(form.viewGradient->firstColor(), asset("textColorHome"));
    EXPECT_EQ(form.lblBadge->shadowOffsetLayer(), QSizeF(0, 3));
    EXPECT_EQ(form.viewAnchor->anchorPoint(), QPointF(0.25, 0.5));
    EXPECT_FALSE(form.sliderAmount->thumbImage().isNull());
    EXPECT_EQ(form.imgIcon->contentMode(), UIImageViewX::ContentMode::ScaleAspectFit);
    // The controller's lightStatusBar setting ends up on its window, as the integer 1 under the
    // status bar style property.
    EXPECT_EQ(screen.window()->property(UIViewControllerX::kStatusBarStyleProperty).toInt(), 1);
}

// One row of the suite: name labels the generated test, settings is the JSON written, holds checks
// the label afterwards, and logs says whether the console must have printed something.
struct SettingCase {
    const char* name;
    const char* settings;
    std::function<bool(const UILabelX&)> holds;
    bool logs;
};

class SettingsByName : public testsupport::UiTest, public ::testing::WithParamInterface<SettingCase> {};

TEST_P(SettingsByName, WrittenAsThePropertysType)
{
    UILabelX label;
    label.setObjectName(QStringLiteral("lblBadge"));
    // Created before the write, so anything the write prints is captured.
    platform::ConsoleCapture console;
    platform::Storyboard::writeSettings(label, json(GetParam().settings), QStringLiteral("kit"));
    EXPECT_TRUE(GetParam().holds(label));
    // Only whether anything was logged is compared, not the text: rejected or unknown settings
    // must print, accepted ones must stay silent.
    EXPECT_EQ(!console.lines().empty(), GetParam().logs);
}

// Colours are taken only as catalogue names: a hex string and an unknown name both log and leave
// the border colour at alpha 0. Sizes take a [w, h] pair or a {width, height} object; a
// one-element array logs and leaves the offset at (0, -3). An unknown key only has to log.
INSTANTIATE_TEST_SUITE_P(
    Values, SettingsByName,
    ::testing::Values(SettingCase{"namedColour", R"({"borderColor": "redColor"})",
                                  [](const UILabelX& l) { return l.borderColor() == asset("redColor"); }, false},
                      SettingCase{"colourValueIsNoName", R"({"borderColor": "#102030"})",
                                  [](const UILabelX& l) { return l.borderColor().alpha() == 0; }, true},
                      SettingCase{"unknownColourLeavesTheSetting", R"({"borderColor": "noSuchColour"})",
                                  [](const UILabelX& l) { return l.borderColor().alpha() == 0; }, true},
                      SettingCase{"sizeAsPair", R"({"shadowOffsetLayer": [3, 5]})",
                                  [](const UILabelX& l) { return l.layer().shadowOffset() == QSizeF(3, 5); }, false},
                      SettingCase{"sizeAsObject", R"({"shadowOffsetLayer": {"width": -2, "height": 4.5}})",
                                  [](const UILabelX& l) { return l.layer().shadowOffset() == QSizeF(-2, 4.5); }, false},
                      SettingCase{"malformedSize", R"({"shadowOffsetLayer": [3]})",
                                  [](const UILabelX& l) { return l.layer().shadowOffset() == QSizeF(0, -3); }, true},
                      SettingCase{"number", R"({"rotationAngle": 90})",
                                  [](const UILabelX& l) { return l.rotationAngle() == 90; }, false},
                      SettingCase{"unknownSetting", R"({"glowRadius": 3})", [](const UILabelX&) { return true; },
                                  true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InterfaceFileTest, PointsAndImagesByName)
{
    UIViewAnchorPoint view;
    view.setGeometry(10, 10, 100, 60);
    // anchorPoint also takes an {x, y} object; moving the layer's anchor to (0, 1) leaves the
    // widget's geometry at (10, 10, 100, 60).
    platform::Storyboard::writeSettings(view, json(R"({"anchorPoint": {"x": 0, "y": 1}})"), QStringLiteral("kit"));
    EXPECT_EQ(view.layer().anchorPoint(), QPointF(0, 1));
    EXPECT_EQ(view.geometry(), QRect(10, 10, 100, 60));
    UISliderX slider;
    platform::Storyboard::writeSettings(slider, json(R"({"thumbImage": "tickIcon"})"), QStringLiteral("kit"));
    // The one thumbImage setting also gives the highlighted state an image, not only the normal
    // state.
    EXPECT_FALSE(slider.thumbImageForState(UISliderX::ControlState::Highlighted).isNull());
}

} // namespace
