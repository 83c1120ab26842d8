#include "tarvolo/qt/main_window.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "tarvolo/app/texts.hpp"
#include "tarvolo/qt/path_text.hpp"

namespace tarvolo::ui {

namespace {

// The font the design was drawn with: Qt's own default, 9 points.
constexpr int reference_quarter_points = 9 * 4;

// A button's text keeps this much room to its frame on each side.
constexpr int text_margin = 4;

// The width a button takes: its style's, and never less than its text with
// its margins.
int natural_width(const QPushButton& button) {
    return std::max(button.sizeHint().width(),
                    button.fontMetrics().horizontalAdvance(button.text()) + 2 * text_margin);
}

}  // namespace

// A desktop font larger than the reference one scales the whole window with
// it; a smaller one leaves the window as designed.
layout::scale scale_for(const QFont& font) {
    const int quarter_points =
        font.pointSizeF() > 0
            ? static_cast<int>(std::lround(font.pointSizeF() * 4))
            : static_cast<int>(std::lround(font.pixelSize() * 0.75 * 4));  // at 96 DPI
    return quarter_points > reference_quarter_points
               ? layout::scale(quarter_points, reference_quarter_points)
               : layout::scale();
}

main_window::main_window(app::user_dialogs& dialogs)
    : controller_(dialogs), scale_(scale_for(font())) {
    setWindowTitle(QString::fromUtf8(app::texts::app_name));

    my_btn_ = new QPushButton(QString::fromUtf8(app::texts::select_exe_button), this);
    checkbox_backup_ = new QCheckBox(QString::fromUtf8(app::texts::backup_checkbox), this);
    my_btn2_ = new QPushButton(QString::fromUtf8(app::texts::import_button), this);
    my_btn1_ = new QPushButton(QString::fromUtf8(app::texts::export_button), this);
    restore_btn_ = new QPushButton(QString::fromUtf8(app::texts::restore_button), this);
    width_ = layout::window_width_holding(
        {{natural_width(*my_btn_), scale_.of(layout::right_margin)},
         {checkbox_backup_->sizeHint().width(), scale_.of(layout::backup_checkbox.x)},
         {natural_width(*my_btn2_), scale_.of(layout::import_button.x)},
         {natural_width(*restore_btn_), scale_.of(layout::restore_button.x)},
         {natural_width(*my_btn1_), scale_.of(layout::export_button.x)}},
        scale_);
    setFixedSize(width_, scale_.of(layout::window_height));
    my_btn_->resize(natural_width(*my_btn_), my_btn_->sizeHint().height());
    const layout::point centre =
        layout::centred_in(width_, my_btn_->width(), my_btn_->height(), scale_);
    my_btn_->move(centre.x, centre.y);
    place(checkbox_backup_, layout::backup_checkbox);
    place(my_btn2_, layout::import_button);
    place(my_btn1_, layout::export_button);
    place(restore_btn_, layout::restore_button);
    my_label_ = place(new QLabel(this), layout::path_label);
    my_label_->hide();
    setTabOrder(my_btn_, checkbox_backup_);
    setTabOrder(checkbox_backup_, my_btn2_);
    setTabOrder(my_btn2_, my_btn1_);
    setTabOrder(my_btn1_, restore_btn_);
    for (QPushButton* button : {my_btn_, my_btn1_, my_btn2_, restore_btn_}) {
        button->installEventFilter(this);
    }
    my_btn_->setFocus();

    connect(my_btn_, &QPushButton::clicked, this, [this] { search_exe(); });
    connect(my_btn1_, &QPushButton::clicked, this,
            [this] { run_from(my_btn1_, [this] { controller_.create_map(); }); });
    connect(my_btn2_, &QPushButton::clicked, this,
            [this] { run_from(my_btn2_, [this] { controller_.import_map(); }); });
    connect(restore_btn_, &QPushButton::clicked, this,
            [this] { run_from(restore_btn_, [this] { controller_.restore_game(); }); });
    connect(checkbox_backup_, &QCheckBox::toggled, this,
            [this](bool checked) { controller_.set_backup_check(checked); });
}

// At its natural size, at its corner: the window is wide enough for it.
template <typename Widget>
Widget* main_window::place(Widget* widget, layout::point at) {
    const layout::point where = scale_.of(at);
    widget->adjustSize();
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        widget->resize(natural_width(*button), widget->height());
    }
    widget->move(where.x, where.y);
    return widget;
}

// Return (and Enter) press the focused button, as Space does.
// Qt draws the focus only once a key has moved it: a keyboard user must see
// which button Return presses from the start, and after a box, too; a
// click still hides it, as Qt does.
bool main_window::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason) {
        setAttribute(Qt::WA_KeyboardFocusChange);
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* button = qobject_cast<QPushButton*>(watched);
        if (button && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            button->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The focus comes back to the button that opened a chooser or a box.
void main_window::run_from(QPushButton* button, const std::function<void()>& action) {
    action();
    button->setFocus();
}

void main_window::search_exe() {
    select([this] { run_from(my_btn_, [this] { controller_.search_exe(); }); });
}

void main_window::select_named(const std::filesystem::path& named) {
    select([&] { controller_.select_named(named); });
}

// The label shows what the selection is now, and nothing while it changes.
void main_window::select(const std::function<void()>& selecting) {
    delete my_label_;
    my_label_ = nullptr;
    selecting();
    show_path(controller_.filename());
}

// A path too long for the window is shortened in the middle, where the
// folders are, so the drive and the file name stay; the tooltip holds it all.
void main_window::show_path(const std::filesystem::path& path) {
    const QString full = to_qstring(path);
    my_label_ = new QLabel(this);
    const int widest = layout::widest_in(width_, scale_.of(layout::path_label.x), scale_);
    my_label_->setText(my_label_->fontMetrics().elidedText(full, Qt::ElideMiddle, widest));
    my_label_->setToolTip(full);
    place(my_label_, layout::path_label);
    my_label_->show();
}

}  // namespace tarvolo::ui
