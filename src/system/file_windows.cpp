// The file layer on Windows: handles opened with CreateFileW, ReadFile and
// WriteFile at explicit offsets, FlushFileBuffers.
#include <windows.h>

#include <algorithm>

#include "tarvolo/system/file.hpp"
#include "tarvolo/system/io_failure.hpp"

namespace tarvolo::system {

namespace {

std::string utf8(const std::wstring& wide) {
    if (wide.empty()) {
        return {};
    }
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), length,
                        nullptr, nullptr);
    return text;
}

std::string reason_of(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring reason = length ? std::wstring(text, length) : L"error " + std::to_wstring(error);
    LocalFree(text);
    while (!reason.empty() && (reason.back() == L'\n' || reason.back() == L'\r' ||
                               reason.back() == L'.' || reason.back() == L' ')) {
        reason.pop_back();
    }
    return utf8(reason);
}

[[noreturn]] void fail(const char* verb, const std::filesystem::path& path,
                       DWORD error = GetLastError()) {
    throw io_failure(failure_text(verb, path, reason_of(error)));
}

HANDLE handle_of(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

// Devices, pipes and consoles are refused: only a file on a disk is used.
file::opened open_regular(const std::filesystem::path& path, DWORD access, DWORD disposition) {
    HANDLE handle = CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        fail("open", path);
    }
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        throw io_failure(failure_text("open", path, "not a regular file"));
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(handle, &size)) {
        const DWORD error = GetLastError();
        CloseHandle(handle);
        fail("examine", path, error);
    }
    return {reinterpret_cast<std::intptr_t>(handle), static_cast<std::uint64_t>(size.QuadPart)};
}

OVERLAPPED at(std::uint64_t pos) {
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(pos & 0xFFFFFFFFu);
    where.OffsetHigh = static_cast<DWORD>(pos >> 32);
    return where;
}

}  // namespace

file file::open_existing(const std::filesystem::path& path, access mode) {
    const DWORD rights = mode == access::read ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
    return file(open_regular(path, rights, OPEN_EXISTING), path);
}

file file::create(const std::filesystem::path& path) {
    return file(open_regular(path, GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS), path);
}

file file::create_new(const std::filesystem::path& path) {
    return file(open_regular(path, GENERIC_READ | GENERIC_WRITE, CREATE_NEW), path);
}

file::~file() {
    if (handle_ != -1) {
        CloseHandle(handle_of(handle_));
    }
}

std::uint64_t file::size() const {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(handle_of(handle_), &size)) {
        fail("examine", path_);
    }
    return static_cast<std::uint64_t>(size.QuadPart);
}

std::size_t file::read_at(std::uint64_t pos, void* bytes, std::size_t count) const {
    auto* into = static_cast<char*>(bytes);
    std::size_t done = 0;
    while (done < count) {
        OVERLAPPED where = at(pos + done);
        const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(count - done, 1u << 30));
        DWORD got = 0;
        if (!ReadFile(handle_of(handle_), into + done, wanted, &got, &where)) {
            const DWORD error = GetLastError();
            if (error == ERROR_HANDLE_EOF) {
                break;
            }
            fail("read", path_, error);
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
            fail("write", path_);
        }
        if (put == 0) {
            fail("write", path_, ERROR_DISK_FULL);
        }
        done += put;
    }
}

void file::truncate(std::uint64_t size) {
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
    if (!SetFileInformationByHandle(handle_of(handle_), FileEndOfFileInfo, &end, sizeof(end))) {
        fail("write", path_);
    }
}

void file::sync() {
    if (!FlushFileBuffers(handle_of(handle_))) {
        fail("flush", path_);
    }
}

void file::sync_data() {
    sync();
}

void file::close() {
    const HANDLE handle = handle_of(handle_);
    handle_ = -1;
    if (!CloseHandle(handle)) {
        fail("close", path_);
    }
}

void copy_contents(const file& from, file& to) {
    copy_through_buffer(from, to, 0, from.size());
}

void sync_folder(const std::filesystem::path&) {
    // NTFS makes a rename durable with the file's own metadata; a folder
    // cannot be flushed through the documented API.
}

}  // namespace tarvolo::system
