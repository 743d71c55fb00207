// The main window as built from its description: geometry, flags, controls, keyboard order, font.
#include "Unit1.h"
#include "modal_boxes.h"
#include "qt_printers.h"
#include "temp_folder.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gmock/gmock.h>

#include <optional>

namespace {

QWidget& widgetOf(ui::TControl* control) { return *control->impl().widget; }

}  // namespace

// Each test starts the real TForm1 through the application object, in a folder with a list.
class Form1Layout : public InTempFolder {
protected:
    void SetUp() override {
        InTempFolder::SetUp();
        writeBytes("patch", "patch1.bfs");
        ui::Application.CreateForm(form_);
        window_ = &form_->impl().window;
    }
    void TearDown() override {
        window_->close();
        InTempFolder::TearDown();
    }

    TForm1* form_ = nullptr;
    QWidget* window_ = nullptr;
};

TEST_F(Form1Layout, IsAFixedWindowAtTheTopLeftWithTheDesignedClientArea) {
    form_->Show();
    EXPECT_EQ(window_->windowTitle(), "Trulvane");
    EXPECT_EQ(window_->pos(), QPoint(0, 0));
    EXPECT_EQ(window_->size(), QSize(242, 152));
    EXPECT_EQ(window_->minimumSize(), QSize(242, 152));
    EXPECT_EQ(window_->maximumSize(), QSize(242, 152));
}

TEST_F(Form1Layout, HasACloseBoxButNoMinimiseOrMaximiseBox) {
    const Qt::WindowFlags flags = window_->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::Window));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::MSWindowsFixedSizeDialogHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
}

TEST_F(Form1Layout, IsPaintedInTheButtonFaceColour) {
    EXPECT_TRUE(window_->autoFillBackground());
    EXPECT_EQ(window_->palette().color(QPalette::Window), window_->palette().color(QPalette::Button));
}

struct ControlCase {
    const char* name;
    const char* kind;
    QRect geometry;
    const char* caption;
    friend void PrintTo(const ControlCase& example, std::ostream* out) { *out << example.name; }
};

QString captionOf(const QWidget& widget) {
    if (auto* label = qobject_cast<const QLabel*>(&widget)) return label->text();
    return static_cast<const QAbstractButton&>(widget).text();
}

// Control fields are of their own kinds; the table reaches them through their common base.
ui::TControl* controlOf(TForm1& form, const char* name) {
    const std::string field = name;
    if (field == "Label1") return form.Label1;
    if (field == "CheckBox1") return form.CheckBox1;
    if (field == "CheckBox2") return form.CheckBox2;
    if (field == "CheckBox3") return form.CheckBox3;
    return form.Button3;
}

class Form1Controls : public Form1Layout, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(Form1Controls, HasTheDesignedKindGeometryAndCaption) {
    const auto& example = GetParam();
    QWidget& widget = widgetOf(controlOf(*form_, example.name));
    EXPECT_STREQ(widget.metaObject()->className(), example.kind);
    EXPECT_EQ(widget.parentWidget(), window_);
    EXPECT_EQ(widget.geometry(), example.geometry);
    EXPECT_EQ(captionOf(widget).toStdString(), example.caption);
}

// Remembers the font a widget has when it is first painted.
class FirstPaintFont : public QObject {
public:
    explicit FirstPaintFont(QWidget& widget) { widget.installEventFilter(this); }
    std::optional<QFont> font;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !font) font = static_cast<QWidget*>(watched)->font();
        return false;
    }
};

TEST_P(Form1Controls, ShowsItsWholeCaptionFromItsFirstPaint) {
    QWidget& widget = widgetOf(controlOf(*form_, GetParam().name));
    // The font is chosen as the window is shown: the caption is never painted in another one.
    FirstPaintFont firstPaint(widget);
    form_->Show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return firstPaint.font.has_value(); }));
    EXPECT_EQ(*firstPaint.font, widget.font());
    EXPECT_LE(widget.sizeHint().width(), widget.width()) << "font " << widget.font().toString().toStdString();
    EXPECT_LE(widget.fontMetrics().height(), widget.height()) << "font " << widget.font().toString().toStdString();
    EXPECT_LE(widget.fontMetrics().horizontalAdvance(captionOf(widget)), widget.width());
}

INSTANTIATE_TEST_SUITE_P(
    Table, Form1Controls,
    ::testing::Values(ControlCase{"Label1", "QLabel", QRect(8, 8, 226, 13),
                                  "Программа активизации модов для FlatOut 2"},
                      ControlCase{"CheckBox1", "QCheckBox", QRect(8, 35, 113, 17), "MultiplayerOptions"},
                      ControlCase{"CheckBox2", "QCheckBox", QRect(8, 60, 153, 17), "Realistic_Dynamic_Objects"},
                      ControlCase{"CheckBox3", "QCheckBox", QRect(8, 85, 97, 17), "BOOMmod"},
                      ControlCase{"Button3", "QPushButton", QRect(8, 113, 226, 25), "OK"}),
    [](const auto& info) { return std::string(info.param.name); });

// Built in, so that it shows without the package's icon file too.
TEST_F(Form1Layout, HasTheProgramsIconAtTheSmallAndUsualSizesOnceShown) {
    form_->Show();
    const QIcon icon = window_->windowIcon();
    EXPECT_THAT(icon.availableSizes(), ::testing::IsSupersetOf({QSize(16, 16), QSize(32, 32), QSize(48, 48)}));
    EXPECT_FALSE(icon.pixmap(16).toImage().isNull());
}

TEST_F(Form1Layout, UsesTheDesignedFontWhenInstalledOrAFallbackNoLargerThanIt) {
    form_->Show();
    const QFont font = window_->font();
    EXPECT_LE(font.pixelSize(), 11);
    EXPECT_GE(font.pixelSize(), 8);
    if (QFontDatabase::hasFamily("Tahoma") && font.family() != "Tahoma")
        ADD_FAILURE() << "Tahoma is installed but the window uses " << font.family().toStdString();
    for (ui::TControl* control :
         {static_cast<ui::TControl*>(form_->Label1), static_cast<ui::TControl*>(form_->Button3)})
        EXPECT_EQ(widgetOf(control).font(), font);
}

TEST_F(Form1Layout, TabRunsThroughTheBoxesThenTheButtonAndSkipsTheLabel) {
    form_->Show();
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_));
    EXPECT_EQ(widgetOf(form_->Label1).focusPolicy(), Qt::NoFocus);

    widgetOf(form_->CheckBox1).setFocus();
    std::vector<QWidget*> order{QApplication::focusWidget()};
    for (int press = 0; press < 4; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order.push_back(QApplication::focusWidget());
    }
    EXPECT_THAT(order, ::testing::ElementsAre(&widgetOf(form_->CheckBox1), &widgetOf(form_->CheckBox2),
                                              &widgetOf(form_->CheckBox3), &widgetOf(form_->Button3),
                                              &widgetOf(form_->CheckBox1)));
}

struct KeyCase {
    const char* name;
    int focusedControl;  // 0 to 2: a check box; 3: OK
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool pressesOk;
    friend void PrintTo(const KeyCase& example, std::ostream* out) { *out << example.name; }
};

class Form1Keys : public Form1Layout, public ::testing::WithParamInterface<KeyCase> {};

// OK is neither the default nor the cancel button: Enter presses it only while it has the focus,
// as any focused push button on Windows, and Esc never does.
TEST_P(Form1Keys, EnterPressesOkOnlyWhileItHasTheFocus) {
    const KeyCase& example = GetParam();
    auto& button = static_cast<QPushButton&>(widgetOf(form_->Button3));
    EXPECT_FALSE(button.isDefault());
    EXPECT_FALSE(button.autoDefault());

    form_->Show();
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_));
    form_->CheckBox3->SetChecked(true);
    ModalBoxes boxes;
    ui::TControl* const controls[] = {form_->CheckBox1, form_->CheckBox2, form_->CheckBox3, form_->Button3};
    widgetOf(controls[example.focusedControl]).setFocus();
    QTest::keyClick(QApplication::focusWidget(), example.key, example.modifiers);
    QTest::qWait(50);

    if (example.pressesOk) {
        EXPECT_THAT(boxes.texts(), ::testing::ElementsAre("Готово!"));
        EXPECT_EQ(readBytes("patch"), "patch1.bfs\r\nBOOMmod.bfs");
    } else {
        EXPECT_TRUE(boxes.seen().empty());
        EXPECT_EQ(readBytes("patch"), "patch1.bfs");
    }
    EXPECT_TRUE(window_->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Keys, Form1Keys,
                         ::testing::Values(KeyCase{"ReturnOnOk", 3, Qt::Key_Return, Qt::NoModifier, true},
                                           KeyCase{"KeypadEnterOnOk", 3, Qt::Key_Enter, Qt::KeypadModifier, true},
                                           KeyCase{"EscapeOnOk", 3, Qt::Key_Escape, Qt::NoModifier, false},
                                           KeyCase{"ReturnOnABox", 0, Qt::Key_Return, Qt::NoModifier, false},
                                           KeyCase{"KeypadEnterOnABox", 2, Qt::Key_Enter, Qt::KeypadModifier, false},
                                           KeyCase{"EscapeOnABox", 1, Qt::Key_Escape, Qt::NoModifier, false}),
                         [](const auto& info) { return std::string(info.param.name); });
