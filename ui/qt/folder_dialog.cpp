// Qt backend: the desktop's folder chooser, opened on Steam's library of games when there is one.
#include "folder_dialog.h"
#include "widgets.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>

namespace ui {

namespace {

// Where Steam keeps its games under the home folder: the usual native installs, then Flatpak's.
const char* const SteamGameFolders[] = {
    ".steam/steam/steamapps/common",
    ".local/share/Steam/steamapps/common",
    ".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/common",
};

QString startFolder() {
    const QDir home = QDir::home();
    for (const char* folder : SteamGameFolders)
        if (home.exists(QLatin1String(folder))) return home.absoluteFilePath(QLatin1String(folder));
    return home.absolutePath();
}

}  // namespace

std::optional<std::string> SelectDirectory(std::string_view caption) {
    const QString folder = QFileDialog::getExistingDirectory(nullptr, fromUtf8(caption), startFolder());
    if (folder.isEmpty()) return std::nullopt;
    return QFile::encodeName(folder).toStdString();
}

}  // namespace ui
