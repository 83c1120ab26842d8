/*
 * Makes and enters folders through the standard filesystem library, taking each failure as an
 * error_code that cause_of sorts before it is thrown as io_failure with the system's message.
 */
#include "tarvolo/system/folders.hpp"

#include <system_error>

#include "tarvolo/system/io_failure.hpp"

namespace tarvolo::system {

namespace {

// Compares with std::errc conditions instead of raw numbers, so system-specific codes match too;
// one not listed, such as not_a_directory, becomes other.
failure_cause cause_of(const std::error_code& failed) {
    if (failed == std::errc::permission_denied || failed == std::errc::operation_not_permitted) {
        return failure_cause::access_denied;
    }
    if (failed == std::errc::read_only_file_system) {
        return failure_cause::read_only;
    }
    return failed == std::errc::no_such_file_or_directory ? failure_cause::not_found
                                                          : failure_cause::other;
}

}  // namespace

void make_folders(const std::filesystem::path& folder) {
    std::error_code failed;
    std::filesystem::create_directories(folder, failed);
    if (failed) {
        throw io_failure(file_step::make_folder, folder, cause_of(failed), failed.message());
    }
}

void enter_folder(const std::filesystem::path& folder) {
    std::error_code failed;
    std::filesystem::current_path(folder, failed);
    if (failed) {
        throw io_failure(file_step::open, folder, cause_of(failed), failed.message());
    }
}

}  // namespace tarvolo::system
