#pragma once

#include <QString>
#include <filesystem>

namespace tarvolo {

// Paths cross between Qt and the core without passing through a narrow code
// page: UTF-16 on Windows, the file system's own encoding elsewhere.
std::filesystem::path to_path(const QString& text);
QString to_qstring(const std::filesystem::path& path);

}  // namespace tarvolo
