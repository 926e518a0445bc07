// The yardstick for start-up: a bare Qt window that shows one label, ending
// its loop after the first painted frame, as the application does under the
// start-up probe.
#include "platform/qt/FirstFrameProbe.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Tarvolen"));
    label.resize(390, 844);
    platform::FirstFrameProbe::install(label);
    label.show();
    return QApplication::exec();
}
