// The window tests' entry: one QApplication, on Qt's offscreen platform unless told otherwise.
#include "forms.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    ui::Application.Initialize();
    ui::Application.Title = "Trulvane";
    return RUN_ALL_TESTS();
}
