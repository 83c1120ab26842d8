#pragma once

#include <cstddef>
#include <vector>

namespace tarvolo {

// The lines of a map where something of one kind was found: the first few,
// to name them, and how many in all. Memory stays bounded however long the
// map is.
class line_list {
  public:
    static constexpr std::size_t named = 5;

    void add(std::size_t line) {
        if (first_.size() < named) {
            first_.push_back(line);
        }
        ++count_;
    }
    const std::vector<std::size_t>& first() const { return first_; }
    std::size_t count() const { return count_; }
    bool empty() const { return count_ == 0; }

  private:
    std::vector<std::size_t> first_;
    std::size_t count_ = 0;
};

// What an import would write otherwise than the map seems to say, found by
// reading the map before anything is written. (Where a row would stop the
// import part-way is the preview's outcome.)
struct map_findings {
    // The first row does not name the columns, yet it is skipped as the
    // header: a data row there is not written.
    bool header_unnamed = false;
    // Rows, up to the stop, whose AFS FILE is none of the four labels: they
    // are written with archive 0.
    line_list inexact_labels;
};

}  // namespace tarvolo
