#pragma once

#include <QProcessEnvironment>
#include <QStringList>

namespace tarvolo::ui {

// The folders where games live on a Linux desktop, those that exist, each
// once, for the chooser's side bar: the home folder; the Wine prefix's
// drive_c ($WINEPREFIX, else ~/.wine); each Steam library's
// steamapps/common (Steam's own, a Flatpak Steam's, and the libraries its
// libraryfolders.vdf lists); Lutris' games folder (its game_path, else
// ~/Games). Most of them lie under hidden folders, which a chooser does
// not show.
QStringList game_places(const QString& home, const QProcessEnvironment& environment);

}  // namespace tarvolo::ui
