#pragma once

#include <filesystem>
#include <string>

namespace tarvolo {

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

// What the operations need from a front-end: modal message boxes titled with
// the application's name, a question box, the file-open chooser, and a place for diagnostics
// that no box shows. Every front-end (window or console) implements it; the
// operations never know which one runs them.
class user_dialogs {
  public:
    virtual ~user_dialogs() = default;

    virtual void show_information(const std::string& text) = 0;
    virtual void show_error(const std::string& text) = 0;
    // A question with a warning, answered Yes (true) or No; No is the
    // default.
    virtual bool ask(const std::string& text) = 0;
    // One line for whoever looks (a console, a debugger); never a box.
    virtual void show_diagnostic(const std::string& text) = 0;
    // The chosen file's full path, or an empty path when the user cancels.
    virtual std::filesystem::path choose_file(const open_file_request& request) = 0;
};

open_file_request executable_chooser();
open_file_request chants_map_chooser();

}  // namespace tarvolo
