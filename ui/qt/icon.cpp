// Qt backend: the windows' icon, built into the program at the sizes taskbars use.
#include "widgets.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>

namespace ui {

void showProgramIcon() {
    if (!QApplication::windowIcon().isNull()) return;
    // Every size, read as the PNG files they are: a reader left to guess the format would load
    // every image plugin. Qt picks the size nearest what is asked for.
    QIcon icon;
    for (const QString& file : QDir(":/icon").entryList()) {
        QImageReader reader(":/icon/" + file, "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    QApplication::setWindowIcon(icon);
}

}  // namespace ui
