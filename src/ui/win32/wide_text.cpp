/*
 * Turns UTF-8 text into UTF-16 in two passes, one to measure and one to fill.
 */
#include "tarvolo/win32/wide_text.hpp"

#include <windows.h>

namespace tarvolo {

std::wstring to_wide(const std::string& utf8) {
    // Windows fails a conversion of zero length, so empty text ends here.
    if (utf8.empty()) {
        return {};
    }
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                        length);
    return wide;
}

}  // namespace tarvolo
