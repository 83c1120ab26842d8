#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "tarvolo/system/folders.hpp"

namespace tarvolo::system {

bool takes_new_files(const std::filesystem::path& folder) {
    const std::filesystem::path trial =
        folder / (".tarvolo-chants-tool.write-test." + std::to_string(::getpid()));
    const int fd = ::open(trial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    ::unlink(trial.c_str());
    return true;
}

}  // namespace tarvolo::system
