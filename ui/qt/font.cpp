// Qt backend: the window's font, the designed one or a fallback in which no caption is clipped.
#include "widgets.h"

#include <QFontDatabase>
#include <QFontMetrics>

namespace ui {

namespace {

// Narrow sans-serif faces with Cyrillic, common on Linux, that come close to the designed face.
const char* const FallbackFamilies[] = {"Liberation Sans Narrow", "DejaVu Sans Condensed"};

// How far below the designed size a fallback may shrink before the last choice is taken anyway.
constexpr int SmallestShrink = 3;

}  // namespace

QFont designedFontOf(const FontProperties& designed) {
    QFont font(fromUtf8(designed.name));
    // A negative height is the character height in pixels, as Qt's pixel size is.
    font.setPixelSize(designed.height < 0 ? -designed.height : designed.height);
    return font;
}

std::vector<QFont> fontChoicesFor(const QFont& designed) {
    // Installed names only: asking for each one through hasFamily() would run fontconfig's
    // substitution rules once per name, which costs start-up time.
    const QStringList installed = QFontDatabase::families();
    QStringList families;
    if (installed.contains(designed.family(), Qt::CaseInsensitive)) families << designed.family();
    for (const char* family : FallbackFamilies)
        if (installed.contains(QLatin1String(family), Qt::CaseInsensitive)) families << QString::fromLatin1(family);
    families << QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();

    std::vector<QFont> choices;
    for (int size = designed.pixelSize(); size >= designed.pixelSize() - SmallestShrink; --size) {
        for (const QString& family : families) {
            QFont font(family);
            font.setPixelSize(size);
            choices.push_back(font);
        }
    }
    return choices;
}

bool captionsFit(const std::vector<QWidget*>& widgets) {
    for (const QWidget* widget : widgets) {
        if (widget->sizeHint().width() > widget->width()) return false;
        if (widget->fontMetrics().height() > widget->height()) return false;
    }
    return true;
}

}  // namespace ui
