#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <optional>

#include "tarvolo/app/row_loop.hpp"
#include "tarvolo/table/chant_table.hpp"

namespace tarvolo {

// The import's destination: the executable, opened for update for each row
// alone (its table found anew each time) and closed on every way out of it.
class executable_destination final : public entry_destination {
  public:
    explicit executable_destination(std::filesystem::path exe) : exe_(std::move(exe)) {}

    std::unique_ptr<row_writer> open_row() override;

    // Once, after the last row: what the import wrote reaches the disk
    // before the user is told it is done. Throws system::io_failure.
    void flush_written();

    // How many entries now differ from what they held before the import,
    // from each entry's bytes as the first write to it found them.
    std::size_t entries_changed() const;

  private:
    friend class executable_row;

    std::filesystem::path exe_;
    bool rows_opened_ = false;
    std::array<std::optional<chant_entry>, team_count> before_{};
    std::array<chant_entry, team_count> after_{};
};

}  // namespace tarvolo
