#pragma once

#include <filesystem>
#include <istream>
#include <optional>

#include "tarvolo/map/csv_reader.hpp"
#include "tarvolo/system/file_input.hpp"

namespace tarvolo {

// A chants map file, read row by row past its header row, whatever that
// holds. Only a regular file is read. Throws io_failure when the map cannot
// be opened or read, malformed_data when it is empty.
class map_reader {
  public:
    explicit map_reader(const std::filesystem::path& map);
    map_reader(const map_reader&) = delete;
    map_reader& operator=(const map_reader&) = delete;

    // The next row after the header, or nothing at the end of the map.
    std::optional<csv_row> next_row() { return reader_.next_row(); }

  private:
    system::file_input file_;
    std::istream stream_;
    csv_reader reader_;
};

}  // namespace tarvolo
