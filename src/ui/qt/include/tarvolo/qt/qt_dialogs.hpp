#pragma once

#include <QWidget>

#include "tarvolo/app/user_dialogs.hpp"

namespace tarvolo::ui {

// A file-type pattern that matches whatever the letter case, in every
// chooser Qt may show (the desktop's own dialog compares case): *.exe
// becomes *.[eE][xX][eE], which finds TARVOLO.EXE too.
QString any_case_pattern(const std::string& pattern);

// Message boxes and the file chooser through Qt's own dialogs, modal over
// the window that owns them once set_parent has named it; diagnostics go
// to standard error.
class qt_dialogs : public app::user_dialogs {
  public:
    void set_parent(QWidget* parent) { parent_ = parent; }

    void show_information(const std::string& text) override;
    void show_error(const std::string& text) override;
    bool ask(const std::string& text) override;
    void show_diagnostic(const std::string& text) override;
    std::filesystem::path choose_file(const app::open_file_request& request) override;

  private:
    QWidget* parent_ = nullptr;
};

}  // namespace tarvolo::ui
