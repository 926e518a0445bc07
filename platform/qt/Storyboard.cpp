/*
 * Builds screens from a JSON interface file in the resource folder. storyboardWithName reads the
 * file's scenes and segues. instantiateViewControllerWithIdentifier makes a controller from the
 * built-in navigation class or from a class registered by name, so classes must be registered
 * before their scene is instantiated. Once a controller's view is loaded, configureLoadedView
 * applies, in order, table cell prototypes, named colours, property settings, awakeFromNib and
 * accessibility names. performSegue instantiates the destination, lets the source prepare, then
 * pushes or presents it.
 */
#include "platform/qt/Storyboard.h"

#include "platform/core/Bundle.h"
#include "platform/core/Console.h"
#include "platform/qt/AssetCatalog.h"
#include "platform/qt/StyleSheetColors.h"
#include "platform/qt/navigation/NavigationController.h"
#include "platform/qt/navigation/ViewController.h"
#include "platform/qt/table/TableView.h"
#include "platform/qt/table/TableViewCell.h"
#include "platform/qt/views/AwakesFromNib.h"

#include <QColor>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaProperty>
#include <QPointF>
#include <QSizeF>

#include <optional>

#include <optional>

namespace platform {

namespace {

// Function-local static, built on first call, so registration works whenever it first happens.
QMap<QString, Storyboard::ControllerFactory>& controllerClasses()
{
    static QMap<QString, Storyboard::ControllerFactory> classes;
    return classes;
}

QMap<QString, Storyboard::CellFactory>& cellClasses()
{
    static QMap<QString, Storyboard::CellFactory> classes;
    return classes;
}

void log(const QString& line)
{
    Console::log(line.toStdString());
}

// A pair of numbers written as [a, b] or as an object with the two names.
std::optional<QPointF> numberPair(const QJsonValue& value, const char* first, const char* second)
{
    // The array form is tried first; a non-array gives an empty array and falls through. For
    // example, [3, 4] and {"width": 3, "height": 4} both give (3, 4), while [3] or ["3", 4] give
    // nothing.
    const QJsonArray a = value.toArray();
    if (a.size() == 2 && a.at(0).isDouble() && a.at(1).isDouble())
        return QPointF(a.at(0).toDouble(), a.at(1).toDouble());
    const QJsonObject o = value.toObject();
    if (o.value(QLatin1String(first)).isDouble() && o.value(QLatin1String(second)).isDouble())
        return QPointF(o.value(QLatin1String(first)).toDouble(), o.value(QLatin1String(second)).toDouble());
    return std::nullopt;
}

// A setting's JSON value as the property's own type; an invalid variant when
// the value cannot be one. Colours are named colours of the asset catalogue
// (the one palette: no colour values in the interface file); images are asset
// images by name.
QVariant settingValue(const QMetaProperty& property, const QJsonValue& value)
{
    // Chosen by the property's declared type. An unknown colour name gives an invalid variant,
    // which the caller logs and skips. An unknown image gives an empty icon, which is still valid
    // and is written. Other types take the JSON value as it is and leave conversion to the
    // property's write.
    switch (property.metaType().id()) {
    case QMetaType::QColor: {
        const auto named = AssetCatalog::shared().colorNamed(value.toString());
        return named ? QVariant(*named) : QVariant();
    }
    case QMetaType::QIcon:
        return AssetCatalog::shared().imageNamed(value.toString());
    case QMetaType::QSizeF:
        if (auto pair = numberPair(value, "width", "height"))
            return QSizeF(pair->x(), pair->y());
        return {};
    case QMetaType::QPointF:
        if (auto pair = numberPair(value, "x", "y"))
            return *pair;
        return {};
    default:
        return value.toVariant();
    }
}

} // namespace

// Each key names a Qt property of target. Unknown names, unusable values and failed writes are
// logged and skipped, and the remaining settings are still applied.
void Storyboard::writeSettings(QObject& target, const QJsonObject& settings, const QString& scene)
{
    for (auto it = settings.begin(); it != settings.end(); ++it) {
        // Property lookup takes a char name, hence the Latin-1 conversion.
        const QByteArray name = it.key().toLatin1();
        const int index = target.metaObject()->indexOfProperty(name.constData());
        if (index < 0) {
            log(QStringLiteral("Interface file: scene %1 sets unknown setting %2 on %3")
                    .arg(scene, it.key(), target.objectName()));
            continue;
        }
        const QMetaProperty property = target.metaObject()->property(index);
        const QVariant v = settingValue(property, it.value());
        if (!v.isValid()) {
            log(QStringLiteral("Interface file: scene %1 has no usable value for %2 of %3")
                    .arg(scene, it.key(), target.objectName()));
            continue;
        }
        if (!property.write(&target, v))
            log(QStringLiteral("Interface file: setting %1 on %2 could not be written")
                    .arg(it.key(), target.objectName()));
    }
}

void Storyboard::registerControllerClass(const QString& className, ControllerFactory factory)
{
    // Registering a name again replaces the earlier factory.
    controllerClasses()[className] = std::move(factory);
}

void Storyboard::registerCellClass(const QString& className, CellFactory factory)
{
    cellClasses()[className] = std::move(factory);
}

std::shared_ptr<Storyboard> Storyboard::storyboardWithName(const QString& name)
{
    // The file sits in a folder of its own name: "Main" is read from <resources>/Main/Main.json. A
    // name with a slash is refused before the file is used.
    const auto folder = Bundle::main().resourcePath() / name.toStdString();
    QFile file(QString::fromStdString((folder / (name.toStdString() + ".json")).string()));
    if (name.contains('/') || !file.open(QIODevice::ReadOnly)) {
        log(QStringLiteral("Interface file %1 not found").arg(name));
        return nullptr;
    }
    QJsonParseError error;
    const auto doc = QJsonDocument::fromJson(file.readAll(), &error);
    // Invalid JSON and a valid document whose root is not an object are both refused with a log.
    if (!doc.isObject()) {
        log(QStringLiteral("Interface file %1 is malformed: %2").arg(name, error.errorString()));
        return nullptr;
    }
    std::shared_ptr<Storyboard> board(new Storyboard(name));
    const QJsonObject root = doc.object();
    board->m_initial = root.value("initialScene").toString();
    for (const auto& v : root.value("scenes").toArray()) {
        const QJsonObject scene = v.toObject();
        // Scenes are keyed by id; a later scene with the same id replaces the earlier one, and a
        // missing id becomes the empty key.
        board->m_scenes.insert(scene.value("id").toString(), scene);
    }
    for (const auto& v : root.value("segues").toArray()) {
        const QJsonObject s = v.toObject();
        // A segue without a kind is a "show".
        board->m_segues.insert(s.value("id").toString(),
                               {s.value("source").toString(), s.value("destination").toString(),
                                s.value("kind").toString(QStringLiteral("show"))});
    }
    // The board is only ever owned by a shared_ptr, which shared_from_this below needs.
    return board;
}

ViewController* Storyboard::instantiateInitialViewController()
{
    // A file without initialScene asks for the empty identifier, which is logged as a missing
    // scene unless a scene has an empty id.
    return instantiateViewControllerWithIdentifier(m_initial);
}

ViewController* Storyboard::instantiateViewControllerWithIdentifier(const QString& identifier)
{
    auto scene = m_scenes.constFind(identifier);
    if (scene == m_scenes.cend()) {
        log(QStringLiteral("Interface file %1 has no scene %2").arg(m_name, identifier));
        return nullptr;
    }
    const QString className = scene->value("class").toString();
    ViewController* controller = nullptr;
    // The navigation controller is built in and needs no registration; every other class goes
    // through the registry, whose factory may return null.
    if (className == QLatin1String("NavigationController")) {
        controller = new NavigationController;
    } else if (auto f = controllerClasses().constFind(className); f != controllerClasses().cend()) {
        controller = (*f)();
    }
    if (!controller) {
        log(QStringLiteral("Interface file %1: no screen class %2 for scene %3").arg(m_name, className, identifier));
        return nullptr;
    }
    // Each controller keeps the board alive, so later segues and view loading can read its scenes.
    controller->setStoryboard(shared_from_this());
    controller->setSceneIdentifier(identifier);
    if (scene->contains("title"))
        controller->setTitle(scene->value("title").toString());
    // The "root" scene is built recursively. If it fails, the navigation controller is still
    // returned, without a root.
    if (auto* nav = qobject_cast<NavigationController*>(controller)) {
        nav->setNavigationBarHidden(scene->value("navigationBarHidden").toBool(false));
        if (auto* root = instantiateViewControllerWithIdentifier(scene->value("root").toString()))
            nav->setRootViewController(root);
    }
    return controller;
}

void Storyboard::configureLoadedView(ViewController& controller)
{
    // An unknown identifier yields an empty scene. Then only the colours, awakeFromNib and
    // accessibility steps below have any effect.
    const QJsonObject scene = m_scenes.value(controller.sceneIdentifier());
    // Prototype cells of the scene's tables, by reuse identifier.
    const QJsonObject tables = scene.value("tables").toObject();
    for (auto it = tables.begin(); it != tables.end(); ++it) {
        // Tables are found among the controller's descendants by object name.
        auto* table = controller.findChild<TableView*>(it.key());
        if (!table) {
            log(QStringLiteral("Interface file: scene %1 has no table %2").arg(controller.sceneIdentifier(), it.key()));
            continue;
        }
        const QJsonObject prototypes = it.value().toObject();
        for (auto p = prototypes.begin(); p != prototypes.end(); ++p) {
            auto cls = cellClasses().constFind(p.value().toString());
            if (cls == cellClasses().cend()) {
                log(QStringLiteral("Interface file: no cell class %1").arg(p.value().toString()));
                continue;
            }
            // Each prototype maps a reuse identifier to a registered cell class name.
            table->registerCellPrototype(p.key(), *cls);
        }
    }
    // The forms name their colours; the catalogue's colours take their place.
    StyleSheetColors::resolve(controller);
    // Settings written by name, after creation, as the interface file does.
    const QJsonObject settings = scene.value("settings").toObject();
    for (auto it = settings.begin(); it != settings.end(); ++it) {
        // "self" targets the controller; any other key is a descendant's object name.
        QObject* target = it.key() == QLatin1String("self") ? static_cast<QObject*>(&controller)
                                                            : controller.findChild<QObject*>(it.key());
        if (target)
            writeSettings(*target, it.value().toObject(), controller.sceneIdentifier());
        else
            log(QStringLiteral("Interface file: scene %1 has no outlet %2")
                    .arg(controller.sceneIdentifier(), it.key()));
    }
    // Views that act once their settings are written hear so now, once.
    for (QWidget* w : controller.findChildren<QWidget*>())
        if (auto* view = dynamic_cast<AwakesFromNib*>(w))
            view->awakeFromNib();
    // Outlets are known to assistive technology by their names.
    for (QWidget* w : controller.findChildren<QWidget*>()) {
        // Objects named with Qt's internal "qt_" prefix are skipped, and an existing description
        // is kept.
        if (!w->objectName().isEmpty() && w->accessibleDescription().isEmpty() &&
            !w->objectName().startsWith(QLatin1String("qt_")))
            w->setAccessibleDescription(w->objectName());
    }
}

// Returns false only when the segue is unknown or its destination cannot be built. prepareForSegue
// always runs before any transition.
bool Storyboard::performSegue(ViewController& source, const QString& identifier, QObject* sender)
{
    auto segue = m_segues.constFind(identifier);
    if (segue == m_segues.cend()) {
        log(QStringLiteral("Interface file %1 has no segue %2").arg(m_name, identifier));
        return false;
    }
    ViewController* destination = instantiateViewControllerWithIdentifier(segue->destination);
    if (!destination)
        return false;
    StoryboardSegue s(identifier, &source, destination);
    source.prepareForSegue(s, sender);
    // A "show" from a screen outside a navigation controller falls through to presentation. Any
    // kind other than "show" or "sheet" is presented with the default style.
    if (segue->kind == QLatin1String("show")) {
        if (auto* nav = source.navigationController()) {
            nav->pushViewController(destination, true);
            return true;
        }
    }
    if (segue->kind == QLatin1String("sheet")) {
        // A sheet gets the page-sheet style with medium and large detents before it is presented.
        destination->setModalPresentationStyle(ViewController::PresentationStyle::PageSheet);
        destination->setSheetDetents({ViewController::SheetDetent::Medium, ViewController::SheetDetent::Large});
    }
    source.presentViewController(destination, true);
    return true;
}

} // namespace platform
