#pragma once

#include <QCoreApplication>
#include <QFileDialog>
#include <QStringList>
#include <QWidget>

#include "tarvolo/app/user_dialogs.hpp"

namespace tarvolo::ui {

// Qt's own texts (the boxes' buttons, the chooser's words) in Spanish, as
// the tool's are, from the translation the system installs with Qt; false,
// and Qt's English, where it is missing.
bool translate_qt_texts(QCoreApplication& application);

// Opens the folder that holds `file` in the desktop's file manager, through
// the portal where the desktop has one, else xdg-open.
void open_folder_of(const std::filesystem::path& file);

// Message boxes and the file chooser through Qt's own dialogs, modal over
// the window that owns them once set_parent has named it; diagnostics go
// to standard error. The chooser is always Qt's: it matches its filters
// whatever the letter case (TARVOLO.EXE too), which a desktop's dialog
// may not, and speaks the translation Qt loaded.
class qt_dialogs : public app::user_dialogs {
  public:
    void set_parent(QWidget* parent) { parent_ = parent; }

    void show_information(const std::string& text) override;
    void show_file_information(const std::string& text, const std::filesystem::path& file) override;
    void show_error(const std::string& text) override;
    bool ask(const std::string& text) override;
    void show_diagnostic(const std::string& text) override;
    std::optional<std::size_t> choose_one(const std::vector<std::string>& items) override;
    std::filesystem::path choose_file(const app::open_file_request& request) override;
    std::filesystem::path choose_save_file(const app::save_file_request& request) override;

  private:
    static std::filesystem::path chosen(QFileDialog& dialog, const app::file_filter& filter);

    QWidget* parent_ = nullptr;
};

}  // namespace tarvolo::ui
