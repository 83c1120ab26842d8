#include "tarvolo/qt/main_window.hpp"

#include "tarvolo/app/texts.hpp"
#include "tarvolo/qt/path_text.hpp"
#include "tarvolo/window/layout.hpp"

namespace tarvolo {

namespace {

// At its natural size, narrowed where it would run past the window's edge.
template <typename Widget>
Widget* place(Widget* widget, layout::point at) {
    widget->adjustSize();
    widget->resize(layout::fitted_width(widget->width(), at.x), widget->height());
    widget->move(at.x, at.y);
    return widget;
}

}  // namespace

main_window::main_window(user_dialogs& dialogs) : controller_(dialogs) {
    setWindowTitle(QString::fromUtf8(texts::app_name));
    setFixedSize(layout::window_width, layout::window_height);

    my_btn_ = new QPushButton(QString::fromUtf8(texts::select_exe_button), this);
    my_btn_->adjustSize();
    const layout::point centre = layout::centred(my_btn_->width(), my_btn_->height());
    my_btn_->move(centre.x, centre.y);
    checkbox_backup_ = place(new QCheckBox(QString::fromUtf8(texts::backup_checkbox), this),
                             layout::backup_checkbox);
    my_btn2_ = place(new QPushButton(QString::fromUtf8(texts::import_button), this),
                     layout::import_button);
    my_btn1_ = place(new QPushButton(QString::fromUtf8(texts::export_button), this),
                     layout::export_button);
    my_label_ = place(new QLabel(this), layout::path_label);
    my_label_->hide();

    connect(my_btn_, &QPushButton::clicked, this, [this] { search_exe(); });
    connect(my_btn1_, &QPushButton::clicked, this, [this] { controller_.create_map(); });
    connect(my_btn2_, &QPushButton::clicked, this, [this] { controller_.import_map(); });
    connect(checkbox_backup_, &QCheckBox::toggled, this,
            [this](bool checked) { controller_.set_backup_check(checked ? 1 : 0); });
}

void main_window::search_exe() {
    delete my_label_;
    my_label_ = nullptr;
    controller_.search_exe();
    show_path(controller_.filename());
}

// A path too long for the window is shortened in the middle, where the
// folders are, so the drive and the file name stay; the tooltip holds it all.
void main_window::show_path(const std::filesystem::path& path) {
    const QString full = to_qstring(path);
    my_label_ = new QLabel(this);
    const int widest = layout::widest_at(layout::path_label.x);
    my_label_->setText(my_label_->fontMetrics().elidedText(full, Qt::ElideMiddle, widest));
    my_label_->setToolTip(full);
    place(my_label_, layout::path_label);
    my_label_->show();
}

}  // namespace tarvolo
