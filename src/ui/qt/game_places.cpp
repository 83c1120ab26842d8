/*
 * Builds a list of candidate folders from the environment, Steam's library lists and Lutris'
 * settings, then keeps those that exist, without repeats. The settings are searched with regular
 * expressions, not parsed, and a file that cannot be opened reads as empty text, so the search
 * goes on with the defaults. The order of the candidates is the order of the result.
 */
#include "tarvolo/qt/game_places.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace tarvolo::ui {

namespace {

// Settings files are small; a larger one is none the tool should read whole.
constexpr qint64 longest_settings_file = 1 << 20;

QString from_environment(const QProcessEnvironment& environment, const QString& name,
                         const QString& otherwise) {
    // A variable set to nothing counts as unset; otherwise the paths built on it would start at
    // the root.
    const QString value = environment.value(name);
    return value.isEmpty() ? otherwise : value;
}

QString settings_text(const QString& file) {
    QFile settings(file);
    if (!settings.open(QIODevice::ReadOnly)) {
        return {};
    }
    // A longer file is cut at the limit, not refused, so entries past it go unseen.
    return QString::fromUtf8(settings.read(longest_settings_file));
}

// The libraries a Steam installation lists: "path"  "/media/juegos/SteamLibrary".
QStringList steam_libraries(const QString& steam) {
    // The installation is itself a library, even where no list can be read.
    QStringList libraries{steam};
    // A backslash is taken together with the character after it, so an escaped quote does not end
    // the path.
    static const QRegularExpression path_line(
        QStringLiteral("\"path\"\\s+\"((?:[^\"\\\\]|\\\\.)*)\""));
    for (const QString& listed : {QStringLiteral("steamapps/libraryfolders.vdf"),
                                  QStringLiteral("config/libraryfolders.vdf")}) {
        auto found = path_line.globalMatch(settings_text(steam + '/' + listed));
        while (found.hasNext()) {
            QString path = found.next().captured(1);
            // The list doubles its backslashes: D:\\Games in the file becomes D:\Games.
            libraries << path.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
        }
    }
    return libraries;
}

// Lutris' game_path: /home/ana/Games, in its system.yml.
QString lutris_games(const QString& home, const QString& config) {
    static const QRegularExpression game_path(QStringLiteral("^\\s*game_path:\\s*(.+?)\\s*$"),
                                              QRegularExpression::MultilineOption);
    const QRegularExpressionMatch found =
        game_path.match(settings_text(config + QStringLiteral("/lutris/system.yml")));
    if (!found.hasMatch()) {
        return home + QStringLiteral("/Games");
    }
    QString path = found.captured(1);
    // The size check keeps a lone quote from passing as both the opening and the closing one.
    if (path.size() > 1 && (path.front() == '\'' || path.front() == '"') &&
        path.back() == path.front()) {
        path = path.mid(1, path.size() - 2);
    }
    // With home /home/ana, ~/Juegos becomes /home/ana/Juegos; mid(1) keeps the slash.
    return path.startsWith(QStringLiteral("~/")) ? home + path.mid(1) : path;
}

}  // namespace

QStringList game_places(const QString& home, const QProcessEnvironment& environment) {
    const QString data = from_environment(environment, QStringLiteral("XDG_DATA_HOME"),
                                          home + QStringLiteral("/.local/share"));
    const QString config = from_environment(environment, QStringLiteral("XDG_CONFIG_HOME"),
                                            home + QStringLiteral("/.config"));
    QStringList candidates{home};
    candidates << from_environment(environment, QStringLiteral("WINEPREFIX"),
                                   home + QStringLiteral("/.wine")) +
                      QStringLiteral("/drive_c");
    for (const QString& steam :
         {data + QStringLiteral("/Steam"), home + QStringLiteral("/.steam/steam"),
          home + QStringLiteral("/.var/app/com.valvesoftware.Steam/.local/share/Steam")}) {
        for (const QString& library : steam_libraries(steam)) {
            candidates << library + QStringLiteral("/steamapps/common");
        }
    }
    candidates << lutris_games(home, config);

    QStringList places;
    QStringList seen;
    for (const QString& candidate : candidates) {
        const QFileInfo folder(candidate);
        // Links are resolved for the comparison only, so a folder reached by two paths is listed
        // once, under the first; the canonical path is empty for a folder that does not exist.
        const QString identity = folder.canonicalFilePath();
        if (folder.isDir() && !identity.isEmpty() && !seen.contains(identity)) {
            seen << identity;
            places << QDir::cleanPath(folder.absoluteFilePath());
        }
    }
    return places;
}

}  // namespace tarvolo::ui
