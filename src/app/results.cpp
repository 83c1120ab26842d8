#include "tarvolo/app/results.hpp"

#include "tarvolo/system/paths.hpp"

namespace tarvolo::app {

namespace {

// An empty path names standard input, which has none to make full.
system::io_failure named_in_full(const system::io_failure& failed) {
    const std::filesystem::path& path = failed.path();
    return system::io_failure(failed.step(), path.empty() ? path : system::full_path(path),
                              failed.cause(), failed.system_error());
}

}  // namespace

file_failure file_failure::of(const system::io_failure& failed, file_role role) {
    return file_failure(named_in_full(failed), role);
}

}  // namespace tarvolo::app
