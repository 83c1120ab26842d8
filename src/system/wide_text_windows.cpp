/*
 * Converts between UTF-8 and UTF-16 in two API calls each way, one to measure and one to fill.
 */
#include "tarvolo/system/wide_text.hpp"

#include <windows.h>

namespace tarvolo::system {

std::string to_utf8(const std::wstring& wide) {
    // The API rejects a source length of 0, so empty text returns before it.
    if (wide.empty()) {
        return {};
    }
    // With an explicit length, embedded nulls survive and no terminator is counted.
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), length,
                        nullptr, nullptr);
    return text;
}

std::wstring to_wide(const std::string& text) {
    if (text.empty()) {
        return {};
    }
    // Counts UTF-16 units: "é" (2 bytes) gives 1, a 4-byte character 2.
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        length);
    return wide;
}

}  // namespace tarvolo::system
