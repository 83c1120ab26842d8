#include "main_window.hpp"

#include <iostream>

#include "create_map.hpp"
#include "guarded_operation.hpp"
#include "import_map.hpp"
#include "path_text.hpp"
#include "qt_dialogs.hpp"
#include "texts.hpp"

namespace tarvolo {

namespace {

constexpr int window_width = 400;
constexpr int window_height = 200;

template <typename Widget>
Widget* place(Widget* widget, int x, int y) {
    widget->adjustSize();
    widget->move(x, y);
    return widget;
}

}  // namespace

main_window::main_window()
    : own_dialogs_(std::make_unique<qt_dialogs>(this)), dialogs_(own_dialogs_.get()) {
    build();
}

main_window::main_window(user_dialogs& dialogs) : dialogs_(&dialogs) {
    build();
}

main_window::~main_window() = default;

void main_window::build() {
    setWindowTitle(QString::fromUtf8(texts::app_name));
    setFixedSize(window_width, window_height);

    my_btn_ = new QPushButton(QString::fromUtf8(texts::select_exe_button), this);
    my_btn_->adjustSize();
    my_btn_->move((window_width - my_btn_->width()) / 2, (window_height - my_btn_->height()) / 2);
    checkbox_backup_ =
        place(new QCheckBox(QString::fromUtf8(texts::backup_checkbox), this), 60, 135);
    my_btn2_ = place(new QPushButton(QString::fromUtf8(texts::import_button), this), 10, 160);
    my_btn1_ = place(new QPushButton(QString::fromUtf8(texts::export_button), this), 250, 160);
    my_label_ = place(new QLabel(this), 60, 115);
    my_label_->hide();

    connect(my_btn_, &QPushButton::clicked, this,
            [this] { run_guarded([this] { search_exe(); }, std::cerr); });
    connect(my_btn1_, &QPushButton::clicked, this,
            [this] { run_guarded([this] { create_map(); }, std::cerr); });
    connect(my_btn2_, &QPushButton::clicked, this,
            [this] { run_guarded([this] { import_map(); }, std::cerr); });
}

void main_window::search_exe() {
    delete my_label_;
    my_label_ = nullptr;
    filename_ = dialogs_->choose_file(executable_chooser());
    my_label_ = place(new QLabel(to_qstring(filename_), this), 60, 115);
    my_label_->show();
}

void main_window::create_map() {
    tarvolo::create_map(filename_, *dialogs_);
}

void main_window::import_map() {
    tarvolo::import_map(filename_, backup_check() == 1, *dialogs_);
}

}  // namespace tarvolo
