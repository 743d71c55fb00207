// How a failed check prints Qt's values: as Qt shows them (QRect(8,65 153x17)), not as their bytes,
// since GoogleTest has no printer of its own for them. Found beside the types, in the global
// namespace, where GoogleTest looks.
#pragma once

#include <QColor>
#include <QDebug>
#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

#include <ostream>

namespace qt_printers {

template <class Value>
void print(const Value& value, std::ostream* out) {
    QString text;
    QDebug(&text).nospace() << value;
    *out << text.toStdString();
}

}  // namespace qt_printers

inline void PrintTo(const QPoint& value, std::ostream* out) { qt_printers::print(value, out); }
inline void PrintTo(const QSize& value, std::ostream* out) { qt_printers::print(value, out); }
inline void PrintTo(const QRect& value, std::ostream* out) { qt_printers::print(value, out); }
inline void PrintTo(const QColor& value, std::ostream* out) { qt_printers::print(value, out); }
inline void PrintTo(const QFont& value, std::ostream* out) { qt_printers::print(value, out); }
inline void PrintTo(const QString& value, std::ostream* out) { qt_printers::print(value, out); }
