// Qt backend: the modal message box and the standard error report.
#include "widgets.h"

#include <QPushButton>

namespace ui {

void showModalBox(QMessageBox::Icon icon, std::string_view text) {
    QMessageBox box(icon, fromUtf8(Application.Title), fromUtf8(text));
    box.setTextFormat(Qt::PlainText);  // an error text is never markup
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

void ShowMessage(std::string_view text) { showModalBox(QMessageBox::NoIcon, text); }

void TApplication::ShowException(const std::exception& error) {
    showModalBox(QMessageBox::Critical, ErrorReportText(error.what()));
}

}  // namespace ui
