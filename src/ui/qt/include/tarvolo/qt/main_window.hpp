#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <filesystem>

#include "tarvolo/app/user_dialogs.hpp"
#include "tarvolo/window/window_controller.hpp"

namespace tarvolo {

// The tool's one window in Qt: it builds the widgets where the layout puts
// them and forwards their clicks to the controller.
class main_window : public QWidget {
  public:
    explicit main_window(user_dialogs& dialogs);

    const std::filesystem::path& filename() const { return controller_.filename(); }
    int backup_check() const { return controller_.backup_check(); }

    QPushButton* my_btn() const { return my_btn_; }
    QPushButton* my_btn1() const { return my_btn1_; }
    QPushButton* my_btn2() const { return my_btn2_; }
    QCheckBox* checkbox_backup() const { return checkbox_backup_; }
    QLabel* my_label() const { return my_label_; }

  private:
    void search_exe();
    void show_path(const std::filesystem::path& path);

    window_controller controller_;
    QPushButton* my_btn_ = nullptr;
    QPushButton* my_btn1_ = nullptr;
    QPushButton* my_btn2_ = nullptr;
    QCheckBox* checkbox_backup_ = nullptr;
    QLabel* my_label_ = nullptr;
};

}  // namespace tarvolo
