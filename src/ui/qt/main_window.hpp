#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>

#include "user_dialogs.hpp"

namespace tarvolo {

// The tool's one window, 400 x 200 and fixed: the executable's chooser, the
// path label under it, the backup box, and the import and export buttons.
class main_window : public QWidget {
  public:
    main_window();
    // With other dialogs in place of Qt's, for tests.
    explicit main_window(user_dialogs& dialogs);
    ~main_window() override;

    void search_exe();
    void create_map();
    void import_map();

    const std::filesystem::path& filename() const { return filename_; }
    int backup_check() const { return checkbox_backup_->isChecked() ? 1 : 0; }

    QPushButton* my_btn() const { return my_btn_; }
    QPushButton* my_btn1() const { return my_btn1_; }
    QPushButton* my_btn2() const { return my_btn2_; }
    QCheckBox* checkbox_backup() const { return checkbox_backup_; }
    QLabel* my_label() const { return my_label_; }

  private:
    void build();

    std::unique_ptr<user_dialogs> own_dialogs_;
    user_dialogs* dialogs_;
    std::filesystem::path filename_;
    QPushButton* my_btn_ = nullptr;
    QPushButton* my_btn1_ = nullptr;
    QPushButton* my_btn2_ = nullptr;
    QCheckBox* checkbox_backup_ = nullptr;
    QLabel* my_label_ = nullptr;
};

}  // namespace tarvolo
