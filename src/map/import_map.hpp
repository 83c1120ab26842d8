#pragma once

#include <filesystem>
#include <fstream>

#include "csv_reader.hpp"
#include "user_dialogs.hpp"

namespace tarvolo {

// Asks for a chants map and writes the entries it lists into the executable
// in place, row by row, after a backup when `backup_check` is set. Tells the
// outcome in one message box. Malformed map data ends it without a box:
// malformed_data leaves this function for the front-end to report.
void import_map(const std::filesystem::path& filename, bool backup_check, user_dialogs& dialogs);

// Opens a chants map and reads past its header row. Throws io_failure when the
// map cannot be opened or read, malformed_data when it is empty.
class map_rows_reader {
  public:
    explicit map_rows_reader(const std::filesystem::path& map);
    map_rows_reader(const map_rows_reader&) = delete;
    map_rows_reader& operator=(const map_rows_reader&) = delete;
    // The next row after the header, or nothing at the end of the map.
    std::optional<csv_row> next_row() { return reader_.next_row(); }

  private:
    std::ifstream file_;
    csv_reader reader_;
};

}  // namespace tarvolo
