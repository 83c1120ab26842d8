/*
 * Records a file failure as the outcome of an operation. outcome::fail has failed_as choose the
 * result from the operation and the file's role, then keeps the failure with its path made full.
 */
#include "tarvolo/app/outcome.hpp"

#include "tarvolo/system/paths.hpp"

namespace tarvolo::app {

namespace {

result failed_as(operation done, file_role role) {
    switch (done) {
        case operation::export_map:
            return result::map_creation_failed;
        case operation::restore:
            return result::restore_failed;
        case operation::preview:
            return role == file_role::map ? result::map_reading_failed
                                          : result::executable_unreadable;
        case operation::import_map:
            // An import works on several files, so the role decides below; the other operations
            // have returned already.
            break;
    }
    switch (role) {
        case file_role::map:
            return result::map_reading_failed;
        case file_role::backup:
            return result::backup_failed;
        default:
            return result::executable_write_failed;
    }
}

}  // namespace

file_failure::file_failure(const system::io_failure& failed, file_role role)
    : system::io_failure(failed), role_(role) {}

outcome& outcome::fail(file_role role, const system::io_failure& failed) {
    what = failed_as(done, role);
    // An empty path names standard input, which has none to make full.
    const std::filesystem::path& path = failed.path();
    failure = file_failure(
        system::io_failure(failed.step(), path.empty() ? path : system::full_path(path),
                           failed.cause(), failed.system_message()),
        role);
    // Clears a stop left from before, so the outcome does not give a malformed row and a file
    // failure at once.
    stop.reset();
    return *this;
}

}  // namespace tarvolo::app
