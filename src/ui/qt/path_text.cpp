#include "tarvolo/qt/path_text.hpp"

#include <QFile>

namespace tarvolo {

std::filesystem::path to_path(const QString& text) {
#ifdef _WIN32
    return std::filesystem::path(text.toStdWString());
#else
    const QByteArray encoded = QFile::encodeName(text);
    return std::filesystem::path(std::string(encoded.constData(), encoded.size()));
#endif
}

QString to_qstring(const std::filesystem::path& path) {
#ifdef _WIN32
    return QString::fromStdWString(path.native());
#else
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
#endif
}

}  // namespace tarvolo
