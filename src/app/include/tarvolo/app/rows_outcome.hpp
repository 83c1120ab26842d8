#pragma once

#include <filesystem>

#include "tarvolo/app/outcome.hpp"
#include "tarvolo/app/row_loop.hpp"

namespace tarvolo {

// The outcome of an operation on `exe` that ended as applying the rows of a
// map did: the import, its check, or the preview.
outcome outcome_of_rows(operation done, const std::filesystem::path& exe,
                        const rows_result& applied);

}  // namespace tarvolo
