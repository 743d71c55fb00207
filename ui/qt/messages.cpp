// Qt backend: the modal message box and the standard error report.
#include "widgets.h"

#include <QMessageBox>
#include <QPushButton>

namespace ui {

namespace {

QString fromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// A parentless dialog is centred on the screen by Qt.
void showModalBox(QMessageBox::Icon icon, std::string_view text) {
    QMessageBox box(icon, fromUtf8(Application.Title), fromUtf8(text));
    box.setTextFormat(Qt::PlainText);  // an error text is never markup
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

}  // namespace

void ShowMessage(std::string_view text) { showModalBox(QMessageBox::NoIcon, text); }

void TApplication::ShowException(const std::exception& error) {
    showModalBox(QMessageBox::Critical, ErrorReportText(error.what()));
}

}  // namespace ui
