// The file layer on POSIX systems: file descriptors, pread and pwrite,
// fsync, and copy_file_range where Linux has it.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <cstdio>
#include <thread>
#include <vector>

#include "platform.hpp"
#include "posix_open.hpp"
#include "tarvolo/system/file.hpp"
#include "tarvolo/system/io_failure.hpp"
#include "tarvolo/system/paths.hpp"

namespace tarvolo::system {

// The path is unused here because errno alone decides the cause; the signature is shared with
// Windows, where a denial is told apart by looking at the file.
failure_cause cause_of(int error, const std::filesystem::path&) {
    switch (error) {
        case EBUSY:
        case ETXTBSY:
            return failure_cause::in_use;
        case EROFS:
            return failure_cause::read_only;
        case EACCES:
        case EPERM:
            return failure_cause::access_denied;
        case ENOENT:
        case ENOTDIR:
            return failure_cause::not_found;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return failure_cause::disk_full;
        case EISDIR:
        case ENXIO:
        case ENODEV:
            return failure_cause::not_regular_file;
        case ENAMETOOLONG:
            return failure_cause::name_too_long;
        case ELOOP:
            return failure_cause::too_many_links;
        case EIO:
            return failure_cause::device_failure;
        case ENOMEDIUM:
            return failure_cause::not_ready;
        case EMFILE:
        case ENFILE:
            return failure_cause::too_many_open_files;
        case ENOMEM:
            return failure_cause::out_of_memory;
        case EOPNOTSUPP:
        case EXDEV:
            return failure_cause::not_supported;
        case ESTALE:
        case ENETDOWN:
        case ENETUNREACH:
        case EHOSTUNREACH:
        case ECONNABORTED:
        case ECONNRESET:
        case ETIMEDOUT:
            return failure_cause::network_lost;
        case EPIPE:
            return failure_cause::reader_gone;
        // open_exclusive passes this code itself when its wait runs out, so a lock that was never
        // let go is reported as locked, not as in_use.
        case EWOULDBLOCK:
            return failure_cause::locked;
        case EEXIST:
            return failure_cause::already_exists;
        default:
            return failure_cause::other;
    }
}

// Examines the descriptor rather than the name, so `info` describes the very file that was opened
// even if the name is given to another meanwhile. The caller owns the returned descriptor and must
// close it.
int open_examined(const std::filesystem::path& path, int flags, mode_t mode, struct stat& info) {
    int fd;
    do {
        // O_NOCTTY keeps a terminal opened by mistake from becoming the controlling one, and
        // O_CLOEXEC keeps the descriptor out of programs started with exec.
        fd = ::open(path.c_str(), flags | O_NOCTTY | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        fail(file_step::open, path, errno);
    }
    if (::fstat(fd, &info) != 0) {
        // Saved first, because the close that follows may overwrite errno.
        const int error = errno;
        ::close(fd);
        fail(file_step::examine, path, error);
    }
    return fd;
}

namespace {

// No system call has failed at this point, so there is no errno to translate and the cause is
// given directly.
[[noreturn]] void fail_not_regular(const std::filesystem::path& path) {
    throw io_failure(file_step::open, path, failure_cause::not_regular_file);
}

int descriptor(std::intptr_t handle) {
    return static_cast<int>(handle);
}

// A time as a state counts it: nanoseconds since 1970.
std::int64_t nanoseconds(const timespec& at) {
    // Widened before the multiplication so that it is done in 64 bits: 2 s and 5 ns give
    // 2000000005.
    return static_cast<std::int64_t>(at.tv_sec) * 1000000000 + at.tv_nsec;
}

struct stat status_of(std::intptr_t handle, const std::filesystem::path& path) {
    struct stat info {};
    if (::fstat(descriptor(handle), &info) != 0) {
        fail(file_step::examine, path, errno);
    }
    return info;
}

void set_permissions(std::intptr_t handle, const std::filesystem::path& path, mode_t mode) {
    // Callers pass a whole st_mode, and the mask drops the file type bits from it: 0100644 becomes
    // 0644. The set-id and sticky bits stay.
    if (::fchmod(descriptor(handle), mode & 07777) != 0) {
        fail(file_step::write, path, errno);
    }
}

// O_NONBLOCK: opening a FIFO must not wait for a writer or a reader. The
// descriptor is kept only for a regular file, where the flag changes nothing
// (reads and writes of a regular file never wait on it), so it stays set.
file::opened open_regular(const std::filesystem::path& path, int flags, mode_t mode = 0) {
    struct stat info {};
    const int fd = open_examined(path, flags | O_NONBLOCK, mode, info);
    // Decided on the opened descriptor; a folder, FIFO or device is closed again before the
    // failure is thrown.
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        fail_not_regular(path);
    }
    return {fd, static_cast<std::uint64_t>(info.st_size)};
}

// Whether the name still leads to the open file: a restore may have put
// another file in its place while this one waited for its lock.
bool still_named(int fd, const std::filesystem::path& path) {
    struct stat open {};
    struct stat named {};
    if (::fstat(fd, &open) != 0) {
        fail(file_step::examine, path, errno);
    }
    // Follows links as open does, so both sides describe the target. A name that has vanished
    // during the wait ends in a not_found failure, not in false.
    if (::stat(path.c_str(), &named) != 0) {
        fail(file_step::open, path, errno);
    }
    // An inode number is unique only within its file system, so the device has to match too.
    return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

}  // namespace

file file::open_existing(const std::filesystem::path& path, access mode) {
    return file(open_regular(path, mode == access::read ? O_RDONLY : O_RDWR), path);
}

// Polls with a lock request that does not block, since flock has no time limit of its own. The
// file is opened again on each pass because a lock belongs to the opened file, not to the name.
// The lock lasts as long as the returned object keeps its descriptor open.
file file::open_exclusive(const std::filesystem::path& path, access mode,
                          std::chrono::milliseconds wait, opened_by others) {
    // The steady clock keeps the wait right when the system time is changed. With a wait of 0 the
    // lock is still tried once, because the deadline is looked at only after a refused try.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    bool told = others == opened_by::the_tool_only;  // its own files: nobody waits long
    for (;;) {
        file opened = open_existing(path, mode);
        const int fd = descriptor(opened.handle_);
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (still_named(fd, path)) {
                return opened;
            }
            // Leaving the pass destroys `opened`, which closes the descriptor and so drops the
            // useless lock; the next pass opens the file that bears the name now.
            continue;  // the lock is on a file that no longer bears the name
        }
        if (errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOSYS) {
            opened.unheld_ = true;  // a file system without locks: told, not refused
            return opened;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            fail(file_step::open, path, errno);
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            // No call failed with this code just now; it is passed so that cause_of yields locked.
            fail(file_step::open, path, EWOULDBLOCK);
        }
        if (!told) {
            notice_waiting(path);
            // One notice for each call, however many passes the wait takes.
            told = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

file file::create_new(const std::filesystem::path& path) {
    // O_EXCL makes the kernel refuse a name that exists, which surfaces as already_exists, so no
    // other file is ever truncated or shared. The umask cuts 0666 down, for instance to 0644 under
    // 022. The result is open for writing only.
    return file(open_regular(path, O_WRONLY | O_CREAT | O_EXCL, 0666), path);
}

// A failure to close is dropped here, as a destructor must not throw; code that needs to know
// calls close() first.
file::~file() {
    if (handle_ >= 0) {
        ::close(descriptor(handle_));
    }
}

// Asks the system each time, so it sees growth that size_when_opened_ does not.
std::uint64_t file::size() const {
    return static_cast<std::uint64_t>(status_of(handle_, path_).st_size);
}

// Device and inode say which file it is; size and the two times show whether it changed. The
// change time matters because mark_written and copy_attributes can set the modification time at
// will, but not that one. Here a state is always returned or a failure thrown.
std::optional<file::state> file::current_state() const {
    const struct stat info = status_of(handle_, path_);
    return state{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                 static_cast<std::uint64_t>(info.st_size), nanoseconds(info.st_mtim),
                 nanoseconds(info.st_ctim)};
}

// Must count in the same unit and from the same start as the times in current_state, or the two
// cannot be compared.
std::int64_t file::state_time_now() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return nanoseconds(now);
}

std::int64_t file::state_time_per_second() {
    return 1000000000;
}

void file::mark_written() {
    timespec times[2]{};
    // Leaves the access time as it is; only the modification time in the second entry is set.
    times[0].tv_nsec = UTIME_OMIT;
    clock_gettime(CLOCK_REALTIME, &times[1]);
    if (::futimens(descriptor(handle_), times) != 0) {
        fail(file_step::write, path_, errno);
    }
}

// Returns less than `count` only at the end of the file. With 100 bytes in the file, pos 90 and
// count 20, the first pread gives 10, the second gives 0, and 10 is returned. pread leaves the
// descriptor's own position alone, so calls do not depend on each other.
std::size_t file::read_at(std::uint64_t pos, void* bytes, std::size_t count) const {
    auto* into = static_cast<char*>(bytes);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got =
            ::pread(descriptor(handle_), into + done, count - done, static_cast<off_t>(pos + done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            fail(file_step::read, path_, errno);
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return done;
}

void file::write_at(std::uint64_t pos, const void* bytes, std::size_t count) {
    const auto* from = static_cast<const char*>(bytes);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t put = ::pwrite(descriptor(handle_), from + done, count - done,
                                     static_cast<off_t>(pos + done));
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            // A write that returns 0 sets no errno, so ENOSPC is given in its place; going on
            // would loop forever.
            fail(file_step::write, path_, put < 0 ? errno : ENOSPC);
        }
        done += static_cast<std::size_t>(put);
    }
}

void file::sync() {
    if (::fsync(descriptor(handle_)) != 0) {
        fail(file_step::flush, path_, errno);
    }
}

// fdatasync may leave out metadata that is not needed to read the data back, such as the times.
void file::sync_data() {
    if (::fdatasync(descriptor(handle_)) != 0) {
        fail(file_step::flush, path_, errno);
    }
}

void file::close() {
    const int fd = descriptor(handle_);
    // Cleared before the result is known: if this throws, the destructor must not close the number
    // again, since it may by then belong to another file.
    handle_ = -1;
    // Linux has released the descriptor even when close reports EINTR, so that is neither retried
    // nor a failure.
    if (::close(fd) != 0 && errno != EINTR) {
        fail(file_step::close, path_, errno);
    }
}

// Lets the kernel copy what it can and passes the rest on from `done`. Nothing cuts `to` short, so
// bytes it already had past the size of `from` would remain.
void copy_contents(const file& from, file& to) {
    const std::uint64_t size = from.size();
    std::uint64_t done = 0;
#ifdef __linux__
    while (done < size) {
        loff_t in = static_cast<loff_t>(done);
        // Explicit offsets keep both descriptors' own positions unmoved, and both are set anew
        // from `done` after a partial copy.
        loff_t out = static_cast<loff_t>(done);
        const ssize_t copied =
            ::copy_file_range(descriptor(from.handle_), &in, descriptor(to.handle_), &out,
                              static_cast<std::size_t>(size - done), 0);
        if (copied < 0 && errno == EINTR) {
            continue;
        }
        if (copied < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL ||
                           errno == EOPNOTSUPP || errno == EPERM)) {
            break;  // this pair of files cannot be copied in the kernel
        }
        if (copied < 0) {
            fail(file_step::write, to.path(), errno);
        }
        if (copied == 0) {
            // Nothing copied though bytes were expected: the buffered copy tries the rest and
            // stops by itself at the true end.
            break;
        }
        done += static_cast<std::uint64_t>(copied);
    }
#endif
    // After a full kernel copy `done` equals `size` and this does nothing; without copy_file_range
    // `done` is still 0 and it copies everything.
    copy_through_buffer(from, to, done, size);
}

// An ordinary user may not give a file away, so EPERM is passed over for them and the mode is
// still copied; for root it is a real failure.
void copy_permissions(const file& from, file& to) {
    const struct stat info = status_of(from.handle_, from.path());
    // The owner first: giving a file away may clear its set-id bits, which
    // the mode then puts back.
    if (::fchown(descriptor(to.handle_), info.st_uid, info.st_gid) != 0 &&
        (errno != EPERM || ::geteuid() == 0)) {
        fail(file_step::write, to.path(), errno);
    }
    set_permissions(to.handle_, to.path(), info.st_mode);
}

// Belongs after the contents are written, since a later write would move the modification time
// again.
void copy_attributes(const file& from, file& to) {
    const struct stat info = status_of(from.handle_, from.path());
    set_permissions(to.handle_, to.path(), info.st_mode);
    const timespec times[2] = {info.st_atim, info.st_mtim};
    if (::futimens(descriptor(to.handle_), times) != 0) {
        fail(file_step::write, to.path(), errno);
    }
}

void let_go_before_replace(file&) {
    // POSIX replaces an open file; its lock lasts until the replace is done.
}

// rename swaps the name in one step, so `to` leads to either the old file or the new one at any
// moment. Both must lie on one file system, otherwise EXDEV is reported as not_supported.
void replace_file(const std::filesystem::path& from, const std::filesystem::path& to,
                  const std::filesystem::path&) {
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        fail(file_step::replace, to, errno);
    }
}

bool place_new_file(const std::filesystem::path& from, const std::filesystem::path& to,
                    const std::filesystem::path&) {
#ifdef __linux__
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno == EEXIST) {
        return false;
    }
    // EINVAL means the file system does not know the flag and ENOSYS that the kernel lacks the
    // call; both go on to link below.
    if (errno != EINVAL && errno != ENOSYS) {
        fail(file_step::replace, to, errno);
    }
#endif
    // Where the file system cannot rename without replacing: a second name,
    // which is never given over an existing one, then the first one goes.
    if (::link(from.c_str(), to.c_str()) != 0) {
        if (errno == EEXIST) {
            return false;
        }
        fail(file_step::replace, to, errno);
    }
    // Until here both names lead to the same file; if the removal throws, `to` is already in
    // place.
    remove_file(from);
    return true;
}

bool name_taken(const std::filesystem::path& path) {
    struct stat info {};
    // lstat does not follow links, so a link that leads nowhere still counts as taking the name.
    if (::lstat(path.c_str(), &info) == 0) {
        return true;
    }
    if (errno != ENOENT) {
        fail(file_step::examine, path, errno);
    }
    return false;
}

void remove_file(const std::filesystem::path& path) {
    // A name that is already gone is the wanted result.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        fail(file_step::remove, path, errno);
    }
}

// Follows links, and answers false when either path cannot be examined.
bool same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

unsigned long process_id() {
    return static_cast<unsigned long>(::getpid());
}

// A new or changed name is stored in the folder, not in the file, so syncing the file alone need
// not keep it through a power cut. Meant to come after replace_file or place_new_file.
void sync_folder(const std::filesystem::path& folder) {
    // A file named without a folder lies in the working one, which a
    // failure names by its full path (or by "." where it has been removed).
    const auto named = [&folder] {
        const std::filesystem::path here = folder.empty() ? working_folder() : folder;
        return here.empty() ? std::filesystem::path(".") : here;
    };
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        fail(file_step::open, named(), errno);
    }
    // Some file systems cannot sync a folder (EINVAL); nothing more can be done there.
    if (::fsync(fd) != 0 && errno != EINVAL) {
        const int error = errno;
        ::close(fd);
        fail(file_step::flush, named(), error);
    }
    ::close(fd);
}

}  // namespace tarvolo::system
