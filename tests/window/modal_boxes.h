// Answers the modal message boxes a test brings up, recording what each one showed.
#pragma once

#include "widgets.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <string>
#include <vector>

struct SeenBox {
    std::string title;
    std::string text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    std::vector<std::string> buttons;
    bool formVisible = false;  // some form's window was on screen while the box was
};

// While alive, presses the first button of every modal message box shortly after it opens.
class ModalBoxes {
public:
    ModalBoxes() {
        QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
        timer_.start(5);
    }

    const std::vector<SeenBox>& seen() const { return seen_; }

    std::vector<std::string> texts() const {
        std::vector<std::string> texts;
        for (const auto& box : seen_) texts.push_back(box.text);
        return texts;
    }

private:
    void answer() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        SeenBox seen{box->windowTitle().toStdString(), box->text().toStdString(), box->icon(), {}, false};
        for (QAbstractButton* button : box->buttons()) seen.buttons.push_back(button->text().toStdString());
        for (QWidget* window : QApplication::topLevelWidgets())
            if (dynamic_cast<ui::FormWindow*>(window) && window->isVisible()) seen.formVisible = true;
        seen_.push_back(seen);
        box->buttons().front()->click();
    }

    QTimer timer_;
    std::vector<SeenBox> seen_;
};
