/*
 * Reads a Windows handle directly, for a named file or for standard input. Standard input's handle
 * is kept as the system gives it, and read() decides whether it can be used; the destructor closes
 * only a handle that open() made.
 */
#include <windows.h>

#include <algorithm>

#include "platform.hpp"
#include "tarvolo/system/input_stream.hpp"

namespace tarvolo::system {

namespace {

HANDLE handle_of(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

}  // namespace

// A folder cannot be opened so: the failure's cause says it is one.
input_stream input_stream::open(const std::filesystem::path& path) {
    // Sharing all three ways lets other programs read, write, rename or delete the file while it
    // is open here.
    const HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        fail(file_step::open, path, static_cast<int>(GetLastError()));
    }
    return input_stream(reinterpret_cast<std::intptr_t>(handle), path, true);
}

input_stream input_stream::standard_input() {
    return input_stream(reinterpret_cast<std::intptr_t>(GetStdHandle(STD_INPUT_HANDLE)), {}, false);
}

input_stream::~input_stream() {
    if (owned_) {
        CloseHandle(handle_of(handle_));
    }
}

// A pipe whose writer has gone has ended; a program without standard input
// reads nothing.
std::size_t input_stream::read(void* into, std::size_t count) {
    const HANDLE handle = handle_of(handle_);
    // GetStdHandle gives null where there is no standard input, and the invalid value when it
    // fails; both read as an empty stream.
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        return 0;
    }
    DWORD got = 0;
    // The cap of 1 MiB keeps the count within a DWORD: 4 GiB would be cut to 0 and look like the
    // end.
    if (!ReadFile(handle, into, static_cast<DWORD>(std::min<std::size_t>(count, 1 << 20)), &got,
                  nullptr)) {
        const DWORD error = GetLastError();
        if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) {
            return 0;
        }
        fail(file_step::read, path_, static_cast<int>(error));
    }
    return got;
}

}  // namespace tarvolo::system
