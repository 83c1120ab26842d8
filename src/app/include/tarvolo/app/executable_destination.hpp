#pragma once

#include <filesystem>
#include <memory>

#include "tarvolo/app/change_log.hpp"
#include "tarvolo/app/row_loop.hpp"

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

    // Each entry as the first write to it found it, and as the last left it.
    const change_log& log() const { return log_; }

  private:
    std::filesystem::path exe_;
    bool rows_opened_ = false;
    change_log log_;
};

}  // namespace tarvolo
