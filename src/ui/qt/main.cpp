#include <QApplication>
#include <QIcon>

#include "tarvolo/app/texts.hpp"
#include "tarvolo/qt/main_window.hpp"
#include "tarvolo/qt/qt_dialogs.hpp"
#include "tarvolo/version.hpp"

namespace {

// The icon sizes built into the program (see cmake/icons.cmake).
QIcon program_icon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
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
    QApplication::setWindowIcon(program_icon());
    tarvolo::qt_dialogs dialogs;
    tarvolo::main_window root(dialogs);
    dialogs.set_parent(&root);
    root.show();
    return app.exec();
}
