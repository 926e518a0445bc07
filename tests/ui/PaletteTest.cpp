/*
 * Checks how colours reach the interface. resolved replaces catalogue colour names in the value
 * parts of style sheets. Scans of the source tree under TARVOLEN_SOURCE_DIR check that forms, the
 * manifest and screen code hold no colour literals, that every colour name they use is in the
 * catalogue, and that each catalogue colour is used somewhere. The last suite builds widgets in
 * the order a form's setup does and checks that resolve on the screen makes the sheets paint the
 * named colour.
 */
#include "platform/qt/AssetCatalog.h"
#include "platform/qt/StyleSheetColors.h"
#include "tests/support/UiTest.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>
#include <QVBoxLayout>
#include <QXmlStreamReader>

#include <map>

namespace {

using platform::StyleSheetColors::resolved;

// ---- colour names in style sheets ---------------------------------------------

struct SheetCase {
    const char* name;
    const char* sheet;
    const char* expected;
};

class StyleSheetColorNames : public ::testing::TestWithParam<SheetCase> {};

TEST_P(StyleSheetColorNames, StandInForTheirColoursInValuesOnly)
{
    // Two opaque colours and one black at alpha 0x40, so translucent output is covered.
    const std::map<QString, QColor> colors{
        {"ink", QColor("#1D2B53")},
        {"paper", QColor("#FFFFFF")},
        {"veil", QColor(0, 0, 0, 0x40)},
    };
    // Names not in the map give nullopt, and resolved leaves those words as written.
    const auto lookup = [&colors](const QString& name) -> std::optional<QColor> {
        if (auto it = colors.find(name); it != colors.end())
            return it->second;
        return std::nullopt;
    };
    EXPECT_EQ(resolved(GetParam().sheet, lookup).toStdString(), GetParam().expected);
}

// Only words in value position are replaced: selectors such as #ink, pseudo states, property
// names, numbers with units, hash literals, function names and unknown words stay. Colours come
// out as lower-case #rrggbb, or #aarrggbb when translucent, so veil becomes #40000000.
INSTANTIATE_TEST_SUITE_P(
    Sheets, StyleSheetColorNames,
    ::testing::Values(
        SheetCase{"declarations", "color: ink; background-color: paper;", "color: #1d2b53; background-color: #ffffff;"},
        SheetCase{"selector_keeps_its_name", "#ink { color: ink; }", "#ink { color: #1d2b53; }"},
        SheetCase{"pseudo_state_is_no_value", "QPushButton:ink { color: paper }", "QPushButton:ink { color: #ffffff }"},
        SheetCase{"property_names_stay", "ink: paper;", "ink: #ffffff;"},
        SheetCase{"translucent", "background: veil;", "background: #40000000;"},
        SheetCase{"units_and_literals_are_no_names", "border: 2ink solid #ink; margin: 1.ink;",
                  "border: 2ink solid #ink; margin: 1.ink;"},
        SheetCase{"unknown_word_stays", "border: 1px solid inky; color: white;",
                  "border: 1px solid inky; color: white;"},
        SheetCase{"function_names_stay", "background: ink(1); color: rgba(0, 0, 0, 10);",
                  "background: ink(1); color: rgba(0, 0, 0, 10);"},
        SheetCase{"inside_a_gradient", "background: qlineargradient(x1:0, stop:0 ink, stop:1 paper);",
                  "background: qlineargradient(x1:0, stop:0 #1d2b53, stop:1 #ffffff);"},
        SheetCase{"empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the tree's palette ---------------------------------------------------------

QString readText(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty text, so the scans find nothing in it; the
    // manifest is asserted non-empty for this reason.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QStringList filesUnder(const QString& folder, const QStringList& patterns)
{
    QStringList files;
    // Paths start at the source directory the build passes in, and subfolders are searched too.
    QDirIterator it(QStringLiteral(TARVOLEN_SOURCE_DIR "/") + folder, patterns, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

// Every form of the application: the interface file's scenes and the keypad.
QStringList forms()
{
    return filesUnder("resources/Main", {"*.ui"}) + filesUnder("ui", {"*.ui"});
}

QStringList styleSheetsOf(const QString& form)
{
    QStringList sheets;
    QXmlStreamReader xml(readText(form));
    // Every property start tag resets inStyleSheet, so a string element counts only when the
    // nearest property before it is named styleSheet.
    bool inStyleSheet = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("property"))
            inStyleSheet = xml.attributes().value("name") == QLatin1String("styleSheet");
        else if (xml.isStartElement() && xml.name() == QLatin1String("string") && inStyleSheet)
            sheets << xml.readElementText();
    }
    // A form that is not well-formed XML fails here, naming the form, instead of quietly yielding
    // fewer sheets.
    EXPECT_FALSE(xml.hasError()) << form.toStdString();
    return sheets;
}

const QRegularExpression& colourLiteral()
{
    // Matches a hex literal of 3 to 8 digits that ends at a word boundary, or the start of an
    // rgb(, rgba(, hsv( or hsva( call; built once, as a function-local static.
    static const QRegularExpression literal(QStringLiteral(R"(#[0-9A-Fa-f]{3,8}\b|\brgba?\s*\(|\bhsva?\s*\()"));
    return literal;
}

class Palette : public testsupport::UiTest {
protected:
    // A reference into the shared catalogue, which the cases below read.
    const std::map<QString, QColor>& catalogue = platform::AssetCatalog::shared().colors();
};

TEST_F(Palette, FormsAndTheManifestHoldNoColourOfTheirOwn)
{
    for (const QString& form : forms()) {
        const auto match = colourLiteral().match(readText(form));
        // Only the first literal found in each file is reported.
        EXPECT_FALSE(match.hasMatch()) << form.toStdString() << ": " << match.captured().toStdString();
    }
    const QString manifest = readText(QStringLiteral(TARVOLEN_SOURCE_DIR "/resources/Main/Main.json"));
    ASSERT_FALSE(manifest.isEmpty());
    EXPECT_FALSE(colourLiteral().match(manifest).hasMatch());
}

TEST_F(Palette, ScreenCodeHoldsNoColourOfItsOwn)
{
    // Screen code is the app, cards, converters and ui folders, headers and sources alike.
    for (const QString& source : filesUnder("app", {"*.cpp", "*.h"}) + filesUnder("cards", {"*.cpp", "*.h"}) +
                                     filesUnder("converters", {"*.cpp", "*.h"}) + filesUnder("ui", {"*.cpp", "*.h"})) {
        const auto match = colourLiteral().match(readText(source));
        EXPECT_FALSE(match.hasMatch()) << source.toStdString() << ": " << match.captured().toStdString();
    }
}

TEST_F(Palette, EveryColourNameOfTheFormsIsInTheCatalogue)
{
    // The words a style sheet value may hold besides colour names.
    const QSet<QString> keywords{"none", "transparent", "solid", "left",   "right", "center",
                                 "top",  "bottom",      "bold",  "normal", "italic"};
    for (const QString& form : forms()) {
        for (const QString& sheet : styleSheetsOf(form)) {
            // resolved is run only for its lookups and its result is dropped: every word it tries
            // must be a catalogue name or one of the keywords above.
            resolved(sheet, [&](const QString& word) -> std::optional<QColor> {
                if (auto it = catalogue.find(word); it != catalogue.end())
                    return it->second;
                EXPECT_TRUE(keywords.contains(word))
                    << form.toStdString() << ": no colour named " << word.toStdString();
                return std::nullopt;
            });
        }
    }
    const auto scenes =
        QJsonDocument::fromJson(readText(QStringLiteral(TARVOLEN_SOURCE_DIR "/resources/Main/Main.json")).toUtf8())
            .object();
    for (const auto& scene : scenes.value("scenes").toArray()) {
        const QJsonObject settings = scene.toObject().value("settings").toObject();
        for (auto outlet = settings.begin(); outlet != settings.end(); ++outlet) {
            const QJsonObject values = outlet.value().toObject();
            for (auto setting = values.begin(); setting != values.end(); ++setting) {
                // In the manifest, only settings whose key ends in Color are checked, and each
                // must name a catalogue colour.
                if (setting.key().endsWith(QLatin1String("Color"))) {
                    EXPECT_TRUE(catalogue.count(setting.value().toString()))
                        << outlet.key().toStdString() << "." << setting.key().toStdString();
                }
            }
        }
    }
}

TEST_F(Palette, EveryColourOfTheCatalogueIsUsed)
{
    // Every file is joined into one string, so each name needs a single search.
    QString tree;
    for (const QString& file : forms() + filesUnder("resources/Main", {"*.json"}) +
                                   filesUnder("app", {"*.cpp", "*.h"}) + filesUnder("cards", {"*.cpp", "*.h"}) +
                                   filesUnder("converters", {"*.cpp", "*.h"}) + filesUnder("ui", {"*.cpp", "*.h"}))
        tree += readText(file);
    ASSERT_FALSE(catalogue.empty());
    for (const auto& [name, colour] : catalogue) {
        // The name is escaped and wrapped in word boundaries, so a name found only inside a longer
        // word does not count as used.
        const QRegularExpression used(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(name)));
        EXPECT_TRUE(used.match(tree).hasMatch()) << name.toStdString() << " is used nowhere";
    }
}

// Forms as their setup leaves them, not yet shown: sheets that reach the
// widgets inside (on the screen itself, or on a container by its name) paint
// the named colours once resolved, though building the form parsed them.
struct FreshFormCase {
    const char* name;
    // Whether the sheet goes on a child widget named box instead of on the screen itself.
    bool container;
    const char* sheet;
};

class FreshForm : public Palette, public ::testing::WithParamInterface<FreshFormCase> {};

TEST_P(FreshForm, PaintsTheNamedColours)
{
    // In the order a form's setup takes: each widget's sheet, then what it holds.
    QWidget screen;
    screen.resize(200, 120);
    QWidget* box = &screen;
    // The sheet is set before the layout and children exist, as in a form's setup, so the widgets
    // are first styled from a sheet that still holds names.
    if (!GetParam().container)
        screen.setStyleSheet(GetParam().sheet);
    auto* screenLayout = new QVBoxLayout(&screen);
    if (GetParam().container) {
        box = new QWidget(&screen);
        box->setObjectName("box");
        box->setStyleSheet(GetParam().sheet);
        screenLayout->addWidget(box);
    }
    auto* layout = box == &screen ? screenLayout : new QVBoxLayout(box);
    // The title names no colour: only the sheet around it changes.
    auto* title = new QLabel("Title", box);
    title->setStyleSheet("font-size: 28px;");
    layout->addWidget(title);
    // Runs once the whole tree exists; the grab below shows whether the resolved sheets reached
    // the title.
    platform::StyleSheetColors::resolve(screen);
    screen.show();
    processEvents();
    const QImage image = screen.grab().toImage();
    // The title sets only a font size, so its pixel at (1, 1) shows the background from the sheet
    // around it, which must be the catalogue's bgColor.
    EXPECT_EQ(image.pixelColor(title->mapTo(&screen, QPoint(1, 1))), catalogue.at("bgColor"));
}

// The screen case sets the sheet on the screen; the two container cases set it on the box, once as
// a bare declaration and once through the #box selector.
INSTANTIATE_TEST_SUITE_P(Sheets, FreshForm,
                         ::testing::Values(FreshFormCase{"screen", false, "background-color: bgColor;"},
                                           FreshFormCase{"container", true, "background-color: bgColor;"},
                                           FreshFormCase{"container_by_name", true,
                                                         "#box { background-color: bgColor; }"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
