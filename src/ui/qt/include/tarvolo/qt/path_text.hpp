#pragma once

#include <QString>
#include <filesystem>

namespace tarvolo::ui {

// Paths cross between Qt and the core in the file system's own encoding.
std::filesystem::path to_path(const QString& text);
QString to_qstring(const std::filesystem::path& path);

}  // namespace tarvolo::ui
