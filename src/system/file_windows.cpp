// The file layer on Windows: handles opened with CreateFileW, ReadFile and
// WriteFile at explicit offsets, FlushFileBuffers.
#include <windows.h>

#include <algorithm>

#include "platform.hpp"
#include "tarvolo/system/file.hpp"
#include "tarvolo/system/io_failure.hpp"
#include "tarvolo/system/wide_text.hpp"

namespace tarvolo::system {

namespace {

// Windows refuses a folder, a read-only file and a file that the user may
// not touch with one error; the file's attributes tell them apart.
failure_cause cause_of_denial(const std::filesystem::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // Without attributes nothing can be told apart, so the error keeps its plain meaning.
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return failure_cause::access_denied;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        return failure_cause::not_regular_file;
    }
    return (attributes & FILE_ATTRIBUTE_READONLY) ? failure_cause::read_only
                                                  : failure_cause::access_denied;
}

}  // namespace

// The code arrives as an int to suit the signature shared with POSIX and is turned back into the
// DWORD it was.
failure_cause cause_of(int code, const std::filesystem::path& path) {
    switch (static_cast<DWORD>(code)) {
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_USER_MAPPED_FILE:
            return failure_cause::in_use;
        case ERROR_WRITE_PROTECT:
            return failure_cause::read_only;
        case ERROR_ACCESS_DENIED:
            // Looks at the file after the failure, so the answer depends on the attributes it has
            // at that moment; replace_file puts them back before it reports.
            return cause_of_denial(path);
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_BAD_NETPATH:
        case ERROR_INVALID_DRIVE:
            return failure_cause::not_found;
        case ERROR_BROKEN_PIPE:
        case ERROR_NO_DATA:
            return failure_cause::reader_gone;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return failure_cause::disk_full;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return failure_cause::already_exists;
        case ERROR_FILENAME_EXCED_RANGE:
        case ERROR_BUFFER_OVERFLOW:
            return failure_cause::name_too_long;
        case ERROR_CANT_RESOLVE_FILENAME:
            return failure_cause::too_many_links;
        case ERROR_CRC:
        case ERROR_SEEK:
        case ERROR_SECTOR_NOT_FOUND:
        case ERROR_WRITE_FAULT:
        case ERROR_READ_FAULT:
        case ERROR_GEN_FAILURE:
        case ERROR_IO_DEVICE:
            return failure_cause::device_failure;
        case ERROR_NOT_READY:
        case ERROR_DEV_NOT_EXIST:
        case ERROR_MEDIA_CHANGED:
            return failure_cause::not_ready;
        case ERROR_TOO_MANY_OPEN_FILES:
            return failure_cause::too_many_open_files;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
        case ERROR_NO_SYSTEM_RESOURCES:
            return failure_cause::out_of_memory;
        case ERROR_NOT_SUPPORTED:
        case ERROR_INVALID_FUNCTION:
        // MoveFileExW gives this for a move to another volume, as the calls below do not allow it
        // to copy.
        case ERROR_NOT_SAME_DEVICE:
            return failure_cause::not_supported;
        case ERROR_NETNAME_DELETED:
        case ERROR_UNEXP_NET_ERR:
        case ERROR_NETWORK_UNREACHABLE:
        case ERROR_SEM_TIMEOUT:
            return failure_cause::network_lost;
        default:
            return failure_cause::other;
    }
}

namespace {

// Reads the last error itself, so it must be called straight after the call that failed; a
// CloseHandle in between could change the code.
[[noreturn]] void fail_last_error(file_step step, const std::filesystem::path& path) {
    fail(step, path, static_cast<int>(GetLastError()));
}

// Whether another program holds the file open without letting it go (a
// spreadsheet holds the map it shows so): Windows then refuses to replace it
// as if access were denied.
bool held_open(const std::filesystem::path& path) {
    // Asks only for the right to delete, which replacing needs, and shares everything itself. A
    // sharing violation can then only come from a holder that does not share deletion. Opening
    // this way deletes nothing.
    HANDLE handle =
        CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
        return false;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION;
}

HANDLE handle_of(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

// Devices, pipes and consoles are refused: only a file on a disk is used.
file::opened open_regular(const std::filesystem::path& path, DWORD access, DWORD disposition,
                          DWORD sharing = FILE_SHARE_READ | FILE_SHARE_WRITE) {
    // The default sharing leaves out FILE_SHARE_DELETE, so nobody can rename, replace or delete
    // the file while the handle is open. A folder is refused here with access denied, which
    // cause_of_denial turns into not_regular_file.
    HANDLE handle = CreateFileW(path.c_str(), access, sharing, nullptr, disposition,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        fail_last_error(file_step::open, path);
    }
    // The handle is not yet owned by a file object, so each failure from here on must close it by
    // hand.
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        throw io_failure(file_step::open, path, failure_cause::not_regular_file);
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(handle, &size)) {
        // Taken before CloseHandle, which may overwrite it.
        const DWORD error = GetLastError();
        CloseHandle(handle);
        fail(file_step::examine, path, error);
    }
    return {reinterpret_cast<std::intptr_t>(handle), static_cast<std::uint64_t>(size.QuadPart)};
}

// Splits a 64-bit offset into the two 32-bit halves that Windows expects: 0x100000005 gives
// OffsetHigh 1 and Offset 5. No event is set, as the handles are opened without
// FILE_FLAG_OVERLAPPED and each call waits for its result.
OVERLAPPED at(std::uint64_t pos) {
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(pos & 0xFFFFFFFFu);
    where.OffsetHigh = static_cast<DWORD>(pos >> 32);
    return where;
}

DWORD rights_for(file::access mode) {
    return mode == file::access::read ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
}

// Whether the file that refused to be shared is held by a writer: one that
// lets others read only what it does not write refuses a reader who shares
// nothing but reading, while a program that only reads it (a running game)
// does not.
bool held_by_a_writer(const std::filesystem::path& path) {
    // Sharing only reading makes Windows refuse this while someone has the file open for writing.
    // Any other error, such as the file having gone, counts as no writer.
    HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
        return false;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION;
}

}  // namespace

file file::open_existing(const std::filesystem::path& path, access mode) {
    return file(open_regular(path, rights_for(mode), OPEN_EXISTING), path);
}

// The opening itself is the lock: sharing only reading keeps writers out for as long as the handle
// lives, so no second step and no check of the name is needed as on POSIX. Only in_use is worth
// another try; every other failure goes straight to the caller.
file file::open_exclusive(const std::filesystem::path& path, access mode,
                          std::chrono::milliseconds wait, opened_by others) {
    // Milliseconds since the system started, which a change of the clock does not move. With a
    // wait of 0 the file is tried once and a refusal is thrown.
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(wait.count());
    // A writer that lets go between the refused opening and the look at who
    // holds the file leaves no writer to see: only a second look that finds
    // none tells a program that only reads it (a running game).
    bool no_writer_seen = false;
    bool told = false;
    for (;;) {
        try {
            return file(open_regular(path, rights_for(mode), OPEN_EXISTING, FILE_SHARE_READ), path);
        } catch (const io_failure& failed) {
            if (failed.cause() != failure_cause::in_use || GetTickCount64() >= deadline) {
                // Passes on the failure of the latest try, so a wait that ran out is reported as
                // in_use.
                throw;
            }
            // No look at who holds the file and no notice: the holder is expected to let go soon,
            // so only the deadline ends the wait.
            if (others == opened_by::the_tool_only) {
                Sleep(10);
                continue;  // held by another run of the tool, however it shares it
            }
            const bool writer = held_by_a_writer(path);
            // Two looks in a row must find no writer. With a game that only reads the file, the
            // first look sets no_writer_seen, the next refused try looks again and throws, about
            // 10 ms later instead of after the whole wait.
            if (!writer && no_writer_seen) {
                throw;
            }
            // A writer seen now clears the flag, so an earlier look without one no longer counts.
            no_writer_seen = !writer;
            if (writer && !told) {
                notice_waiting(path);
                told = true;
            }
        }
        Sleep(10);
    }
}

file file::create_new(const std::filesystem::path& path) {
    // CREATE_NEW fails if the name exists, which cause_of reports as already_exists, so no other
    // file is overwritten.
    return file(open_regular(path, GENERIC_READ | GENERIC_WRITE, CREATE_NEW), path);
}

file::~file() {
    // -1 is also the value of INVALID_HANDLE_VALUE, so the marker set by a move or by close() can
    // never be an open handle.
    if (handle_ != -1) {
        CloseHandle(handle_of(handle_));
    }
}

std::uint64_t file::size() const {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(handle_of(handle_), &size)) {
        fail_last_error(file_step::examine, path_);
    }
    return static_cast<std::uint64_t>(size.QuadPart);
}

std::optional<file::state> file::current_state() const {
    BY_HANDLE_FILE_INFORMATION info{};
    FILE_BASIC_INFO times{};
    // Two queries are needed: the first gives the volume and file index, the second the change
    // time, which the first does not have.
    if (!GetFileInformationByHandle(handle_of(handle_), &info) ||
        !GetFileInformationByHandleEx(handle_of(handle_), FileBasicInfo, &times, sizeof times)) {
        fail_last_error(file_step::examine, path_);
    }
    // Zero means that the file system keeps no change time. A file whose write time was set back
    // would then look unchanged, so no state is given at all.
    if (times.ChangeTime.QuadPart == 0) {
        return std::nullopt;
    }
    // Joins two 32-bit halves; the cast comes first because shifting a DWORD by 32 would be
    // undefined. High 1 and low 2 give 4294967298.
    const auto joined = [](DWORD high, DWORD low) {
        return (static_cast<std::uint64_t>(high) << 32) | low;
    };
    return state{info.dwVolumeSerialNumber, joined(info.nFileIndexHigh, info.nFileIndexLow),
                 joined(info.nFileSizeHigh, info.nFileSizeLow),
                 static_cast<std::int64_t>(times.LastWriteTime.QuadPart),
                 static_cast<std::int64_t>(times.ChangeTime.QuadPart)};
}

// Counts intervals of 100 ns since 1601, as the times in current_state do, so the two can be
// compared directly. They cannot be compared with the values of the POSIX side.
std::int64_t file::state_time_now() {
    FILETIME now{};
    GetSystemTimePreciseAsFileTime(&now);
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(now.dwHighDateTime) << 32) |
                                     now.dwLowDateTime);
}

// Ten million intervals of 100 ns make a second; code that works with state times must use this
// rather than assume nanoseconds.
std::int64_t file::state_time_per_second() {
    return 10000000;
}

void file::mark_written() {
    FILETIME now{};
    GetSystemTimePreciseAsFileTime(&now);
    // The null pointers leave the creation and access times as they are.
    if (!SetFileTime(handle_of(handle_), nullptr, nullptr, &now)) {
        fail_last_error(file_step::write, path_);
    }
}

// Keeps the same promise as on POSIX: fewer bytes than asked for means that the file ended.
std::size_t file::read_at(std::uint64_t pos, void* bytes, std::size_t count) const {
    auto* into = static_cast<char*>(bytes);
    std::size_t done = 0;
    while (done < count) {
        OVERLAPPED where = at(pos + done);
        // ReadFile takes a 32-bit count, so a larger request is cut into pieces of at most 1 GiB:
        // 5 GiB takes five calls. A plain cast would turn 4 GiB into 0 and look like the end of
        // the file.
        const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(count - done, 1u << 30));
        DWORD got = 0;
        if (!ReadFile(handle_of(handle_), into + done, wanted, &got, &where)) {
            const DWORD error = GetLastError();
            // A read that starts at or past the end fails with this error when an offset is given,
            // instead of succeeding with 0 bytes, so it has to be told from a real failure.
            if (error == ERROR_HANDLE_EOF) {
                break;
            }
            fail(file_step::read, path_, error);
        }
        if (got == 0) {
            break;
        }
        done += got;
    }
    return done;
}

void file::write_at(std::uint64_t pos, const void* bytes, std::size_t count) {
    const auto* from = static_cast<const char*>(bytes);
    std::size_t done = 0;
    while (done < count) {
        OVERLAPPED where = at(pos + done);
        const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(count - done, 1u << 30));
        DWORD put = 0;
        if (!WriteFile(handle_of(handle_), from + done, wanted, &put, &where)) {
            fail_last_error(file_step::write, path_);
        }
        // A success that wrote nothing leaves no error to read and would repeat forever, so it is
        // reported as a full disk.
        if (put == 0) {
            fail(file_step::write, path_, ERROR_DISK_FULL);
        }
        done += put;
    }
}

void file::sync() {
    if (!FlushFileBuffers(handle_of(handle_))) {
        fail_last_error(file_step::flush, path_);
    }
}

// Flushes everything, so callers get at least what they ask for.
void file::sync_data() {
    sync();
}

void file::close() {
    const HANDLE handle = handle_of(handle_);
    // Cleared first, so that the destructor does not close the same handle again if this throws.
    handle_ = -1;
    if (!CloseHandle(handle)) {
        fail_last_error(file_step::close, path_);
    }
}

// The size is taken once, before the copy begins. `to` is not cut short, so it should be new or no
// longer than `from`.
void copy_contents(const file& from, file& to) {
    copy_through_buffer(from, to, 0, from.size());
}

// Carries the creation time as well, which the POSIX side does not. Belongs after the contents are
// written, as later writes would change the write time.
void copy_attributes(const file& from, file& to) {
    FILETIME created{};
    FILETIME accessed{};
    FILETIME written{};
    if (!GetFileTime(handle_of(from.handle_), &created, &accessed, &written)) {
        fail_last_error(file_step::examine, from.path());
    }
    if (!SetFileTime(handle_of(to.handle_), &created, &accessed, &written)) {
        fail_last_error(file_step::write, to.path());
    }
}

void copy_permissions(const file&, file&) {
    // Windows keeps no permissions apart from the attributes that
    // replace_file carries.
}

namespace {

// The flags a file keeps where it is put back: read-only, hidden, system and
// archive.
constexpr DWORD kept_attributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                  FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;

// The kept flags of `attributes_of`, read before anything replaces it; none
// where none is named, or where it does not exist (yet).
DWORD attributes_to_keep(const std::filesystem::path& attributes_of) {
    if (attributes_of.empty()) {
        // This value stands for "nothing to carry over" and is kept apart from 0, which means a
        // file that has none of the kept flags. take_attributes treats the two differently.
        return INVALID_FILE_ATTRIBUTES;
    }
    const DWORD attributes = GetFileAttributesW(attributes_of.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            return INVALID_FILE_ATTRIBUTES;
        }
        // Any other error is thrown before anything has been moved, so the flags are not lost
        // without notice.
        fail(file_step::examine, attributes_of, static_cast<int>(error));
    }
    // The rest, such as compression, describes how the file is stored and cannot be set with
    // SetFileAttributesW. A hidden, compressed file has 0x802, of which 0x002 is kept.
    return attributes & kept_attributes;
}

void take_attributes(const std::filesystem::path& to, DWORD attributes) {
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return;
    }
    // With 0 the file existed but had no kept flag; FILE_ATTRIBUTE_NORMAL then clears those that
    // the moved file brought along.
    if (!SetFileAttributesW(to.c_str(), attributes ? attributes : FILE_ATTRIBUTE_NORMAL)) {
        fail_last_error(file_step::write, to);
    }
}

}  // namespace

// Needed because open_regular does not share deletion: our own handle would make Windows refuse
// the move. Afterwards `going` has no handle, so nothing more can be read or written through it,
// and its hold on the file is gone before the replace begins.
void let_go_before_replace(file& going) {
    going.close();
}

void replace_file(const std::filesystem::path& from, const std::filesystem::path& to,
                  const std::filesystem::path& attributes_of) {
    // Read before the move, since `attributes_of` may be the same path as `to`, whose old flags
    // vanish with the old file.
    const DWORD attributes = attributes_to_keep(attributes_of);
    // A read-only file in the way (the game, or the tool's own older copy)
    // loses its flag first, or Windows refuses to replace it.
    const DWORD old_attributes = GetFileAttributesW(to.c_str());
    if (old_attributes != INVALID_FILE_ATTRIBUTES && (old_attributes & FILE_ATTRIBUTE_READONLY)) {
        SetFileAttributesW(to.c_str(), old_attributes & ~FILE_ATTRIBUTE_READONLY);
    }
    // MOVEFILE_WRITE_THROUGH makes the call return only once the move has reached the disk, which
    // matters because sync_folder does nothing here.
    if (!MoveFileExW(from.c_str(), to.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        // The old file is still in place, so it gets back the read-only flag that may have been
        // cleared above. The error was saved before this, as the call can change it.
        if (old_attributes != INVALID_FILE_ATTRIBUTES) {
            SetFileAttributesW(to.c_str(), old_attributes);
        }
        // held_open is asked only after a denial; a sharing violation then makes cause_of answer
        // in_use, where a denial would be reported as read_only or access_denied.
        fail(file_step::replace, to,
             error == ERROR_ACCESS_DENIED && held_open(to) ? ERROR_SHARING_VIOLATION : error);
    }
    // Comes last, as a read-only flag set on the target before the move would block it. If this
    // throws, the new file is already in place.
    take_attributes(to, attributes);
}

bool place_new_file(const std::filesystem::path& from, const std::filesystem::path& to,
                    const std::filesystem::path& attributes_of) {
    const DWORD attributes = attributes_to_keep(attributes_of);
    // Without MOVEFILE_REPLACE_EXISTING Windows itself refuses a name that is taken, so there is
    // no gap between a check and the move. On false, `from` is still where it was.
    if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) {
            return false;
        }
        fail(file_step::replace, to, error);
    }
    take_attributes(to, attributes);
    return true;
}

bool name_taken(const std::filesystem::path& path) {
    // A folder has attributes too, so it also counts as taking the name.
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
        return true;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
        fail(file_step::examine, path, error);
    }
    return false;
}

void remove_file(const std::filesystem::path& path) {
    // Windows does not delete a read-only file; the denial then reaches the caller as read_only
    // through cause_of_denial.
    if (!DeleteFileW(path.c_str())) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND) {
            fail(file_step::remove, path, error);
        }
    }
}

bool same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
    auto identity = [](const std::filesystem::path& path, BY_HANDLE_FILE_INFORMATION& info) {
        // Asking for no access rights lets this succeed even while another program shares nothing,
        // and FILE_FLAG_BACKUP_SEMANTICS is what allows a folder to be opened.
        HANDLE handle =
            CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            return false;
        }
        const bool known = GetFileInformationByHandle(handle, &info);
        CloseHandle(handle);
        return known;
    };
    BY_HANDLE_FILE_INFORMATION first{};
    BY_HANDLE_FILE_INFORMATION second{};
    // File indexes repeat from one volume to the next, so the serial number must match as well. A
    // path that cannot be opened or examined gives false, not a failure.
    return identity(a, first) && identity(b, second) &&
           first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
           first.nFileIndexHigh == second.nFileIndexHigh &&
           first.nFileIndexLow == second.nFileIndexLow;
}

unsigned long process_id() {
    return GetCurrentProcessId();
}

void sync_folder(const std::filesystem::path&) {
    // NTFS makes a rename durable with the file's own metadata; a folder
    // cannot be flushed through the documented API.
}

}  // namespace tarvolo::system
