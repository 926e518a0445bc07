#pragma once

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace platform {

class TableViewCell;
class ViewController;

// One transition between two scenes, handed to the source screen before it runs.
class StoryboardSegue {
public:
    StoryboardSegue(QString identifier, ViewController* source, ViewController* destination)
        : m_identifier(std::move(identifier)), m_source(source), m_destination(destination)
    {
    }
    const QString& identifier() const { return m_identifier; }
    ViewController* sourceViewController() const { return m_source; }
    ViewController* destinationViewController() const { return m_destination; }

private:
    QString m_identifier;
    ViewController* m_source;
    ViewController* m_destination;
};

// An interface file: a folder <resources>/<name>/ whose manifest <name>.json
// names the scenes (identifier, controller class, settings written by name
// after the form is created, prototype cells per table), the initial scene and
// the segues (identifier, source, destination, kind). The scenes' forms are
// compiled into their controller classes; the manifest is data read at run time.
class Storyboard : public std::enable_shared_from_this<Storyboard> {
public:
    using ControllerFactory = std::function<ViewController*()>;
    using CellFactory = std::function<TableViewCell*()>;

    // Controller and cell classes are made known by name before any file is loaded.
    static void registerControllerClass(const QString& className, ControllerFactory factory);
    static void registerCellClass(const QString& className, CellFactory factory);

    // Loads the interface file of that name from the main bundle; nullptr when it
    // is missing or malformed (the reason goes to the console).
    static std::shared_ptr<Storyboard> storyboardWithName(const QString& name);

    ViewController* instantiateInitialViewController();
    // A new screen for the scene, or nullptr for an unknown scene or class.
    ViewController* instantiateViewControllerWithIdentifier(const QString& identifier);

    QString initialSceneIdentifier() const { return m_initial; }
    QStringList sceneIdentifiers() const { return m_scenes.keys(); }

    // Runs a segue from the given screen: creates the destination, lets the
    // source prepare, then pushes or presents as the segue's kind says.
    bool performSegue(ViewController& source, const QString& identifier, QObject* sender);

    // Writes settings by name onto an object of a scene, each as its
    // property's type (named colours, images by name, [a, b] pairs); a
    // setting the object lacks or cannot take is left out with a console line.
    static void writeSettings(QObject& target, const QJsonObject& settings, const QString& scene);

    // Called once a screen's form exists: prototype cells, settings by name,
    // and the accessibility of its outlets.
    void configureLoadedView(ViewController& controller);

private:
    struct Segue {
        QString source;
        QString destination;
        QString kind;
    };
    explicit Storyboard(QString name) : m_name(std::move(name)) {}

    QString m_name;
    QString m_initial;
    QMap<QString, QJsonObject> m_scenes;
    QMap<QString, Segue> m_segues;
};

} // namespace platform
