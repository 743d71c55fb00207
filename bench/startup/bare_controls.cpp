// For context in the start-up benchmark: the tool's five controls in plain Qt, without our ui
// layer, the font choice or the list, to tell the cost of any text from the cost of ours.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    (new QLabel(QString::fromUtf8("Программа активизации модов для FlatOut 2"), &window))->setGeometry(8, 8, 226, 13);
    (new QCheckBox(QStringLiteral("MultiplayerOptions"), &window))->setGeometry(8, 35, 113, 17);
    (new QCheckBox(QStringLiteral("Realistic_Dynamic_Objects"), &window))->setGeometry(8, 60, 153, 17);
    (new QCheckBox(QStringLiteral("BOOMmod"), &window))->setGeometry(8, 85, 97, 17);
    (new QPushButton(QStringLiteral("OK"), &window))->setGeometry(8, 113, 226, 25);
    window.setFixedSize(242, 152);
    window.move(0, 0);
    window.show();
    return QApplication::exec();
}
