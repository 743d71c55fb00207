// Qt backend: the desktop's folder chooser, opened on the game where Steam has it.
#include "folder_dialog.h"
#include "steam_library.h"
#include "widgets.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>

namespace ui {

namespace {

// The game in the first of the player's Steam libraries that has it, else the first library's
// games, else the home folder.
QString startFolder() {
    const QString home = QDir::homePath();
    const auto start = steam::chooserStart(steam::linuxSteamFolders(QFile::encodeName(home).toStdString()));
    return start ? QFile::decodeName(QByteArray::fromStdString(*start)) : home;
}

}  // namespace

std::optional<std::string> SelectDirectory(std::string_view caption) {
    const QString folder = QFileDialog::getExistingDirectory(nullptr, fromUtf8(caption), startFolder());
    if (folder.isEmpty()) return std::nullopt;
    return QFile::encodeName(folder).toStdString();
}

}  // namespace ui
