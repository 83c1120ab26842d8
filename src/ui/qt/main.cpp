#include <QApplication>
#include <QIcon>
#include <QTimer>

#include "tarvolo/app/texts.hpp"
#include "tarvolo/qt/main_window.hpp"
#include "tarvolo/qt/qt_dialogs.hpp"
#include "tarvolo/version.hpp"

namespace {

// The sizes a title bar and a task switcher draw; the desktop's menus take
// the larger ones from the installed icon theme.
QIcon program_icon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64}) {
        icon.addFile(QStringLiteral(":/icons/icon-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(tarvolo::texts::app_name));
    QApplication::setApplicationVersion(QString::fromUtf8(tarvolo::release::version));
    QGuiApplication::setDesktopFileName(QString::fromUtf8(tarvolo::release::app_id));
    tarvolo::qt_dialogs dialogs;
    tarvolo::main_window root(dialogs);
    dialogs.set_parent(&root);
    root.show();
    // Reading the first image costs Qt a look through its image plugins
    // (some 20 ms): the icon follows the window instead of delaying it.
    QTimer::singleShot(0, [] { QApplication::setWindowIcon(program_icon()); });
    return app.exec();
}
