#pragma once

// What the operations need from a window, and the guard that runs them
// there.
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarvolo::app {

struct file_filter {
    std::string label;
    std::string pattern;
};

// A modal chooser for one existing file.
struct open_file_request {
    std::string start_folder;
    std::string title;
    file_filter filter;
};

// A modal chooser for a file to write, with a name proposed.
struct save_file_request {
    std::string start_folder;
    std::string title;
    file_filter filter;
    std::filesystem::path proposed_name;
};

// Modal message boxes titled with the application's name, a question box,
// the file-open chooser, and a place for diagnostics that no box shows.
// Each window implements it; the operations never know which one runs them.
class user_dialogs {
  public:
    virtual ~user_dialogs() = default;

    virtual void show_information(const std::string& text) = 0;
    // The same, about a file the operation wrote (a map, a copy): beside
    // "Aceptar", "Abrir carpeta" opens the file's folder in the system's
    // file manager (the file selected where it can).
    virtual void show_file_information(const std::string& text,
                                       const std::filesystem::path& file) = 0;
    virtual void show_error(const std::string& text) = 0;
    // A question with a warning, answered Yes (true) or No; No is the
    // default.
    virtual bool ask(const std::string& text) = 0;
    // One line for whoever looks (a console, a debugger); never a box.
    virtual void show_diagnostic(const std::string& text) = 0;
    // A menu of `items` at the control that has the focus: the one chosen,
    // or none when the menu is closed without a choice.
    virtual std::optional<std::size_t> choose_one(const std::vector<std::string>& items) = 0;
    // The chosen file's full path, or an empty path when the user cancels.
    // A chooser that cannot be shown throws chooser_failure.
    virtual std::filesystem::path choose_file(const open_file_request& request) = 0;
    // The same for a file to write: the name chosen, or an empty path.
    virtual std::filesystem::path choose_save_file(const save_file_request& request) = 0;
};

// The system could not show the file chooser: no choice was made, and the
// user is told so, which a cancel is not.
class chooser_failure : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The filters a chooser offers, each as it shows it, its pattern after its
// label: the request's, then any file (a map saved as .txt, a game renamed),
// as the system writes "any file".
struct offered_filter {
    std::string shown;
    std::string pattern;
};
std::vector<offered_filter> offered_filters(const file_filter& wanted);

// The game's chooser, opened in `start_folder`; the map's, in the working
// folder, where the maps are written.
open_file_request executable_chooser(const std::filesystem::path& start_folder = ".");
open_file_request chants_map_chooser();
// Where to write a map, when the player keeps the one in the export's place:
// in the working folder, the map's name with a number proposed.
save_file_request other_map_chooser(const std::filesystem::path& proposed_name);

// A file named when the window starts, taken as the chooser would give it:
// its full path, if it is a file that can be read; otherwise an empty path,
// after an error box that says why.
std::filesystem::path named_executable(const std::filesystem::path& named, user_dialogs& dialogs);

// What the user is told of something thrown that no operation expected: the
// text of its box (or its lines), and a technical line for diagnostics.
struct unexpected_failure {
    std::string told;
    std::string diagnostic;
};
unexpected_failure unexpected(std::exception_ptr thrown);

// Runs one user operation from a window's event handler, where nothing may
// escape: anything thrown is told in an error box and as a diagnostic.
void run_guarded(const std::function<void()>& operation, user_dialogs& dialogs);

}  // namespace tarvolo::app
