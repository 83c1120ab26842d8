#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tarvolo/app/texts.hpp"
#include "tarvolo/qt/main_window.hpp"
#include "tarvolo/qt/path_text.hpp"
#include "tarvolo/qt/qt_dialogs.hpp"
#include "tarvolo/system/folders.hpp"
#include "tarvolo/system/paths.hpp"
#include "tarvolo/ui/work_folder.hpp"
#include "tarvolo/version.hpp"

namespace {

namespace texts = tarvolo::app::texts::window_program;

// A line on standard error after the program's name.
void tell(const std::string& line) {
    std::fprintf(stderr, "%s: %s\n", texts::program, line.c_str());
}

// Whether the platform plugin was loaded and refused by the display, as
// opposed to not loaded at all.
bool display_refused = false;

// The sizes a title bar and a task switcher draw; the desktop's menus take
// the larger ones from the installed icon theme.
QIcon program_icon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64}) {
        icon.addFile(QStringLiteral(":/icons/icon-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

bool no_display_named() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (!x11 || !*x11) && (!wayland || !*wayland);
}

// Without a display, or without a platform plugin it can load, Qt gives up
// with a core dump, after lines meant for developers: the user gets one line
// that says which, and a failure status instead.
void without_a_window(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        tell(display_refused || no_display_named()
                 ? std::string(texts::no_display)
                 : texts::no_platform_plugin(TARVOLO_PLATFORM_PLUGIN_PACKAGE));
        std::_Exit(1);
    }
    if (context.category && std::strncmp(context.category, "qt.qpa", 6) == 0) {
        // The platform plugin's own account of the same.
        display_refused = display_refused || text.contains("could not connect to display");
        return;
    }
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

bool asked_for(int argc, char** argv, const char* long_name, const char* short_name) {
    return argc == 2 &&
           (std::strcmp(argv[1], long_name) == 0 || std::strcmp(argv[1], short_name) == 0);
}

// A long option that neither the window nor Qt takes, told before any
// display is looked for; Qt's own options have one dash.
std::string unknown_long_option(int argc, char** argv) {
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strncmp(argv[i], "--", 2) == 0 && std::strcmp(argv[i], "--from-menu") != 0) {
            return argv[i];
        }
    }
    return {};
}

// What the window was started with, once Qt has taken its own options.
struct start_request {
    // The desktop entry starts the window with --from-menu: the folder a
    // menu gives (the home folder, or /) is none the user chose.
    bool from_menu = false;
    // The file to start with selected, by its full path.
    std::filesystem::path named;
    // What is wrong with the arguments, if anything.
    std::string mistake;
};

start_request read_arguments(QStringList arguments) {
    start_request request;
    arguments.removeFirst();
    if (!arguments.isEmpty() && arguments.constFirst() == "--from-menu") {
        request.from_menu = true;
        arguments.removeFirst();
    }
    if (!arguments.isEmpty() && arguments.constFirst() == "--") {
        arguments.removeFirst();
    } else if (!arguments.isEmpty() && arguments.constFirst().startsWith('-') &&
               arguments.constFirst() != "-") {
        request.mistake = texts::unknown_option(arguments.constFirst().toStdString());
        return request;
    }
    if (arguments.size() > 1) {
        request.mistake = texts::one_file_only(arguments.at(1).toStdString());
    } else if (!arguments.isEmpty()) {
        request.named = tarvolo::system::full_path(tarvolo::ui::to_path(arguments.constFirst()));
    }
    return request;
}

// Documents/Tarvolo Chants Tool, by the desktop's own setting of the
// documents folder: where earlier versions kept the untouched games' copies.
std::filesystem::path player_folder() {
    const std::filesystem::path documents = tarvolo::system::documents_folder();
    return documents.empty() ? documents : documents / tarvolo::app::texts::app_name;
}

}  // namespace

int main(int argc, char** argv) {
    if (asked_for(argc, argv, "--help", "-h")) {
        std::fputs(texts::usage, stdout);
        std::fputs(texts::help, stdout);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    if (asked_for(argc, argv, "--version", "-V")) {
        std::printf("%s %s\n", texts::program, tarvolo::release::version);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    if (const std::string wrong = unknown_long_option(argc, argv); !wrong.empty()) {
        tell(texts::unknown_option(wrong));
        std::fputs(texts::usage, stderr);
        return 2;
    }
    const QtMessageHandler previous = qInstallMessageHandler(without_a_window);
    QApplication app(argc, argv);
    qInstallMessageHandler(previous);
    const start_request request = read_arguments(QCoreApplication::arguments());
    if (!request.mistake.empty()) {
        tell(request.mistake);
        std::fputs(texts::usage, stderr);
        return 2;
    }
    QApplication::setApplicationName(QString::fromUtf8(tarvolo::app::texts::app_name));
    QApplication::setApplicationVersion(QString::fromUtf8(tarvolo::release::version));
    QGuiApplication::setDesktopFileName(QString::fromUtf8(tarvolo::release::app_id));
    const tarvolo::ui::settled_folder settled =
        tarvolo::ui::settle_in_work_folder(request.from_menu, player_folder());
    tarvolo::ui::qt_dialogs dialogs;
    tarvolo::ui::main_window root(dialogs);
    dialogs.set_parent(&root);
    // From a menu, the work folder holds maps, not games: the game's
    // chooser starts at home, where the side bar's game folders are near.
    if (request.from_menu) {
        root.set_games_folder(tarvolo::ui::to_path(QDir::homePath()));
    }
    root.show();
    // Qt's own words are needed by the first box or chooser, not by the
    // window: the translation is read once the window is up.
    QTimer::singleShot(0, [&] {
        tarvolo::ui::translate_qt_texts(app);
        tarvolo::ui::tell_where_files_go(settled, dialogs);
        if (!request.named.empty()) {
            root.select_named(request.named);
        }
    });
    // Reading the first image costs Qt a look through its image plugins
    // (some 20 ms): the icon follows the window instead of delaying it.
    QTimer::singleShot(0, [] { QApplication::setWindowIcon(program_icon()); });
    return app.exec();
}
