#include <QApplication>
#include <QIcon>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tarvolo/app/texts.hpp"
#include "tarvolo/qt/main_window.hpp"
#include "tarvolo/qt/path_text.hpp"
#include "tarvolo/qt/qt_dialogs.hpp"
#include "tarvolo/version.hpp"
#include "tarvolo/window/work_folder.hpp"

namespace {

constexpr const char* help_text =
    "Usage: tarvolo-chants-tool [--help | --version | --from-menu]\n"
    "Opens the window of Tarvolo Chants Tool, which exports the chant table of the\n"
    "Tarvolo executable to a chants map and imports an edited map back. The same\n"
    "work from a terminal: tarvolo-chants --help.\n"
    "It works in the folder it was started in; started from the desktop's menu\n"
    "(--from-menu), or where it cannot write, it works in\n"
    "~/Documents/Tarvolo Chants Tool.\n";

// The sizes a title bar and a task switcher draw; the desktop's menus take
// the larger ones from the installed icon theme.
QIcon program_icon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64}) {
        icon.addFile(QStringLiteral(":/icons/icon-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

// Without a display Qt gives up with a core dump, after lines meant for
// developers: the user gets one line and a failure status instead.
void without_a_display(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        std::fputs(
            "tarvolo-chants-tool: cannot show the window: no display "
            "(is DISPLAY or WAYLAND_DISPLAY set?)\n",
            stderr);
        std::_Exit(1);
    }
    if (context.category && std::strncmp(context.category, "qt.qpa", 6) == 0) {
        return;  // the platform plugin's own account of the same
    }
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

bool asked_for(int argc, char** argv, const char* long_name, const char* short_name) {
    return argc == 2 &&
           (std::strcmp(argv[1], long_name) == 0 || std::strcmp(argv[1], short_name) == 0);
}

// The desktop entry starts the window with this: the folder a menu gives
// (the home folder, or /) is none the user chose.
bool started_from_the_menu(int argc, char** argv) {
    return argc == 2 && std::strcmp(argv[1], "--from-menu") == 0;
}

// Documents/Tarvolo Chants Tool, by the desktop's own setting of the
// documents folder.
std::filesystem::path player_folder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? std::filesystem::path()
                               : tarvolo::to_path(documents) / tarvolo::texts::app_name;
}

}  // namespace

int main(int argc, char** argv) {
    if (asked_for(argc, argv, "--help", "-h")) {
        std::fputs(help_text, stdout);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    if (asked_for(argc, argv, "--version", "-V")) {
        std::printf("tarvolo-chants-tool %s\n", tarvolo::release::version);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    const bool from_menu = started_from_the_menu(argc, argv);
    const QtMessageHandler previous = qInstallMessageHandler(without_a_display);
    QApplication app(argc, argv);
    qInstallMessageHandler(previous);
    QApplication::setApplicationName(QString::fromUtf8(tarvolo::texts::app_name));
    QApplication::setApplicationVersion(QString::fromUtf8(tarvolo::release::version));
    QGuiApplication::setDesktopFileName(QString::fromUtf8(tarvolo::release::app_id));
    tarvolo::settle_in_work_folder(from_menu, player_folder());
    tarvolo::qt_dialogs dialogs;
    tarvolo::main_window root(dialogs);
    dialogs.set_parent(&root);
    root.show();
    // Reading the first image costs Qt a look through its image plugins
    // (some 20 ms): the icon follows the window instead of delaying it.
    QTimer::singleShot(0, [] { QApplication::setWindowIcon(program_icon()); });
    return app.exec();
}
