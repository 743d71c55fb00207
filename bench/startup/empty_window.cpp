// The yardstick for the start-up benchmark: an empty Qt window of the tool's size, nothing else.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setFixedSize(242, 152);
    window.move(0, 0);
    window.show();
    return QApplication::exec();
}
