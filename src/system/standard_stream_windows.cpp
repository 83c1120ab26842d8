// Standard output and error on Windows: UTF-16 to a console, whatever its
// code page; to a pipe or a file, the text in the code page that reads it
// back (the console's, which `more`, `type` and PowerShell use), with CR LF
// line ends.
#include <windows.h>

#include <algorithm>

#include "platform.hpp"
#include "tarvolo/system/wide_text.hpp"

namespace tarvolo::system {

namespace {

std::optional<io_failure> failed(const std::filesystem::path& name, DWORD error) {
    return io_failure(file_step::write, name, cause_of(static_cast<int>(error), name),
                      static_cast<int>(error));
}

std::optional<io_failure> write_to_console(HANDLE console, const std::filesystem::path& name,
                                           const std::string& text) {
    const std::wstring wide = to_wide(text);
    std::size_t done = 0;
    while (done < wide.size()) {
        DWORD put = 0;
        if (!WriteConsoleW(console, wide.data() + done,
                           static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 8192)),
                           &put, nullptr) ||
            put == 0) {
            return failed(name, GetLastError());
        }
        done += put;
    }
    return std::nullopt;
}

// The code page a pipe's or a file's reader expects: the console's output
// code page, or the system's one for consoles where there is none.
UINT reader_code_page() {
    const UINT console = GetConsoleOutputCP();
    return console != 0 ? console : GetOEMCP();
}

// The text as a reader in `code_page` reads it: each line ended by CR LF,
// and a character the code page lacks replaced by "?".
std::string for_the_reader(const std::string& utf8, UINT code_page) {
    std::string lines;
    lines.reserve(utf8.size() + utf8.size() / 16);
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '\n' && (i == 0 || utf8[i - 1] != '\r')) {
            lines += '\r';
        }
        lines += utf8[i];
    }
    if (code_page == CP_UTF8 || lines.empty()) {
        return lines;
    }
    const std::wstring wide = to_wide(lines);
    const int length = WideCharToMultiByte(code_page, WC_NO_BEST_FIT_CHARS, wide.data(),
                                           static_cast<int>(wide.size()), nullptr, 0, "?", nullptr);
    std::string text(static_cast<std::size_t>(std::max(length, 0)), '\0');
    WideCharToMultiByte(code_page, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                        text.data(), length, "?", nullptr);
    return text;
}

}  // namespace

std::optional<io_failure> write_to_standard(bool error, const std::string& text) {
    const HANDLE handle = GetStdHandle(error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        return std::nullopt;  // a program without standard streams
    }
    // A standard stream has no path: the reader names it by its part.
    const std::filesystem::path name;
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode)) {
        return write_to_console(handle, name, text);
    }
    const std::string bytes = for_the_reader(text, reader_code_page());
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD put = 0;
        if (!WriteFile(handle, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &put,
                       nullptr) ||
            put == 0) {
            return failed(name, put == 0 && GetLastError() == 0 ? ERROR_DISK_FULL : GetLastError());
        }
        done += put;
    }
    return std::nullopt;
}

}  // namespace tarvolo::system
