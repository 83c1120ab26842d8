#pragma once

#include <QCheckBox>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <filesystem>
#include <functional>

#include "tarvolo/app/user_dialogs.hpp"
#include "tarvolo/ui/layout.hpp"
#include "tarvolo/ui/window_controller.hpp"

namespace tarvolo::ui {

// The tool's one window in Qt: it builds the widgets where the layout puts
// them, at the scale of the desktop's font, each button's text with room to
// its frame (the window grows where a text needs it, by the layout's rule),
// and forwards their clicks to the controller. The select button has the
// focus first; Return, Enter and Space press the focused button.
class main_window : public QWidget {
  public:
    explicit main_window(app::user_dialogs& dialogs);

    // A file named at the start, shown as if chosen (or told why not).
    void select_named(const std::filesystem::path& named);
    // Where the game's chooser opens until a game is chosen.
    void set_games_folder(const std::filesystem::path& folder) {
        controller_.set_games_folder(folder);
    }

    const std::filesystem::path& filename() const { return controller_.filename(); }
    int backup_check() const { return controller_.backup_check(); }

    // The design's names: my_btn selects the executable, my_btn1 exports
    // ("Crear mapa de canticos"), my_btn2 imports.
    QPushButton* my_btn() const { return my_btn_; }
    QPushButton* my_btn1() const { return my_btn1_; }
    QPushButton* my_btn2() const { return my_btn2_; }
    QPushButton* restore_btn() const { return restore_btn_; }
    QCheckBox* checkbox_backup() const { return checkbox_backup_; }
    QLabel* my_label() const { return my_label_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    template <typename Widget>
    Widget* place(Widget* widget, layout::point at);
    void run_from(QPushButton* button, const std::function<void()>& action);
    void search_exe();
    void select(const std::function<void()>& selecting);
    void show_path(const std::filesystem::path& path);

    window_controller controller_;
    layout::scale scale_;
    // The client area's width, by the layout's one rule for texts.
    int width_ = 0;
    QPushButton* my_btn_ = nullptr;
    QPushButton* my_btn1_ = nullptr;
    QPushButton* my_btn2_ = nullptr;
    QPushButton* restore_btn_ = nullptr;
    QCheckBox* checkbox_backup_ = nullptr;
    QLabel* my_label_ = nullptr;
};

// The window's scale for a desktop font: larger than the design's 9 points,
// in proportion; otherwise none.
layout::scale scale_for(const QFont& font);

}  // namespace tarvolo::ui
