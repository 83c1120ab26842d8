#pragma once

#include <algorithm>
#include <initializer_list>

// Where the widgets stand in the window. The design is in logical units:
// pixels at 96 DPI with the reference font, from the top-left corner of the
// client area. A window drawn at another scale (a display at 150 %, a larger
// desktop font) multiplies every length alike, so the widgets, whose sizes
// follow their font, keep their places against one another.
namespace tarvolo::ui::layout {

struct point {
    int x;
    int y;
};

// `dots` device pixels for every `per` logical ones: 144 per 96 at 150 %.
class scale {
  public:
    constexpr scale(int dots = 96, int per = 96)
        : dots_(std::max(dots, 1)), per_(std::max(per, 1)) {}

    constexpr int of(int logical) const { return (logical * dots_ + per_ / 2) / per_; }
    constexpr point of(point logical) const { return {of(logical.x), of(logical.y)}; }

  private:
    int dots_;
    int per_;
};

inline constexpr int window_width = 400;
inline constexpr int window_height = 200;

// Top-left corners; the executable's button is centred instead.
inline constexpr point path_label{60, 115};
inline constexpr point backup_checkbox{60, 135};
inline constexpr point import_button{10, 160};
inline constexpr point export_button{250, 160};
// The way back to a copy of the game: a control beyond the design's five,
// in its empty top-left corner.
inline constexpr point restore_button{10, 10};

// A widget keeps this far from the window's right edge.
inline constexpr int right_margin = 4;

// The widest a widget starting at device `x` may be and still end inside a
// window of this device width (the design's, or one grown beyond it).
constexpr int widest_in(int window, int x, scale at = {}) {
    return window - at.of(right_margin) - x;
}

// The window's device width that gives a widget of `width` at device `x`
// its whole text: the design's, or more where its corner leaves too little.
constexpr int width_holding(int width, int x, scale at = {}) {
    return std::max(at.of(window_width), x + width + at.of(right_margin));
}

// A widget's natural device width, and the device x of its left edge; a
// centred widget counts from the margin, which it keeps on both sides.
struct extent {
    int width;
    int x;
};

// The one rule both windows follow where a text does not fit its widget's
// place: the window grows, and every widget keeps its natural width, so its
// text stays whole at the font's own size. The client area's device width:
// the design's at this scale, or wider where a widget at its corner would
// not end the margin inside it.
inline int window_width_holding(std::initializer_list<extent> widgets, scale at = {}) {
    int width = at.of(window_width);
    for (const extent& widget : widgets) {
        width = std::max(width, width_holding(widget.width, widget.x, at));
    }
    return width;
}

// The top-left corner of a widget of this device size centred in a window
// of this device width (the design's, or one grown beyond it).
constexpr point centred_in(int window, int width, int height, scale at = {}) {
    return {(window - width) / 2, (at.of(window_height) - height) / 2};
}

}  // namespace tarvolo::ui::layout
