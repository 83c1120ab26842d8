// Standard output and error on Windows.
#include <windows.h>

#include <algorithm>

#include "platform.hpp"
#include "tarvolo/system/wide_text.hpp"

namespace tarvolo::system {

// A console takes UTF-16 whatever its code page; a pipe or a file takes the
// UTF-8 bytes as they are.
std::optional<io_failure> write_to_standard(bool error, const std::string& text) {
    const HANDLE handle = GetStdHandle(error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        return std::nullopt;  // a program without standard streams
    }
    const std::filesystem::path name = error ? "stderr" : "stdout";
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode)) {
        const std::wstring wide = to_wide(text);
        std::size_t done = 0;
        while (done < wide.size()) {
            DWORD put = 0;
            if (!WriteConsoleW(handle, wide.data() + done,
                               static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 8192)),
                               &put, nullptr) ||
                put == 0) {
                const DWORD failed = GetLastError();
                return io_failure(file_step::write, name, cause_of(static_cast<int>(failed), name),
                                  message_of(static_cast<int>(failed)));
            }
            done += put;
        }
        return std::nullopt;
    }
    std::size_t done = 0;
    while (done < text.size()) {
        DWORD put = 0;
        if (!WriteFile(handle, text.data() + done, static_cast<DWORD>(text.size() - done), &put,
                       nullptr) ||
            put == 0) {
            const DWORD failed = put == 0 && GetLastError() == 0 ? ERROR_DISK_FULL : GetLastError();
            return io_failure(file_step::write, name, cause_of(static_cast<int>(failed), name),
                              message_of(static_cast<int>(failed)));
        }
        done += put;
    }
    return std::nullopt;
}

}  // namespace tarvolo::system
