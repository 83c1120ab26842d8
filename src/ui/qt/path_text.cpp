#include "tarvolo/qt/path_text.hpp"

#include <QFile>

namespace tarvolo::ui {

// The Qt window is built for Linux alone (Windows has its own window): paths
// are in the file system's own encoding.
std::filesystem::path to_path(const QString& text) {
    const QByteArray encoded = QFile::encodeName(text);
    return std::filesystem::path(std::string(encoded.constData(), encoded.size()));
}

QString to_qstring(const std::filesystem::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

}  // namespace tarvolo::ui
