#pragma once

#include <algorithm>

// Where the widgets stand in the window, in pixels from the top-left corner
// of its client area. Both windows and their tests read them here.
namespace tarvolo::layout {

struct point {
    int x;
    int y;
};

inline constexpr int window_width = 400;
inline constexpr int window_height = 200;

// Top-left corners; the executable's button is centred instead.
inline constexpr point path_label{60, 115};
inline constexpr point backup_checkbox{60, 135};
inline constexpr point import_button{10, 160};
inline constexpr point export_button{250, 160};

// A widget keeps this far from the window's right edge.
inline constexpr int right_margin = 4;

// The widest a widget starting at `x` may be and still end inside the window.
constexpr int widest_at(int x) {
    return window_width - right_margin - x;
}

// A widget of its natural width, narrowed where it would run past the edge.
constexpr int fitted_width(int natural_width, int x) {
    return std::min(natural_width, widest_at(x));
}

// The top-left corner of a widget of this size centred in the window.
constexpr point centred(int width, int height) {
    return {(window_width - width) / 2, (window_height - height) / 2};
}

}  // namespace tarvolo::layout
