// Starting from the desktop, on the offscreen display: the folder chooser (where it opens in each
// home of the Steam table, what it
// returns when a folder is picked, nothing when it is cancelled), a refusal shown in a box, and
// what the desktop knows the windows by.
#include "command_line.h"
#include "folder_dialog.h"
#include "modal_boxes.h"
#include "steam_homes.h"
#include "temp_folder.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QTimer>

#include <gmock/gmock.h>

namespace fs = std::filesystem;

namespace {

// While alive, answers the first folder chooser that opens: picks `choice`, or cancels without one.
class ChooserAnswer {
public:
    explicit ChooserAnswer(std::optional<fs::path> choice) : choice_(std::move(choice)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
        timer_.start(5);
    }
    std::string caption, openedIn;

private:
    void answer() {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        timer_.stop();
        caption = dialog->windowTitle().toStdString();
        openedIn = dialog->directory().absolutePath().toStdString();
        if (!choice_) return dialog->reject();
        dialog->setDirectory(QString::fromStdString(choice_->string()));
        QMetaObject::invokeMethod(dialog, "accept");
    }

    std::optional<fs::path> choice_;
    QTimer timer_;
};

}  // namespace

class FolderChooser : public InTempFolder {
protected:
    void SetUp() override {
        InTempFolder::SetUp();
        home_ = qgetenv("HOME");
        qputenv("HOME", folder_.string().c_str());
    }
    void TearDown() override {
        qputenv("HOME", home_);
        InTempFolder::TearDown();
    }

private:
    QByteArray home_;
};

TEST_F(FolderChooser, ReturnsThePickedFolderWithTheCaptionItWasGiven) {
    const fs::path game = folder_ / "ФлэтАут 2";
    fs::create_directory(game);
    ChooserAnswer answer(game);
    EXPECT_EQ(ui::SelectDirectory("Pick the game"), game.string());
    EXPECT_EQ(answer.caption, "Pick the game");
}

TEST_F(FolderChooser, ReturnsNothingWhenCancelled) {
    ChooserAnswer answer(std::nullopt);
    EXPECT_EQ(ui::SelectDirectory("Pick the game"), std::nullopt);
    EXPECT_EQ(answer.caption, "Pick the game");
}

// The game where a Steam library holds it, else the first library's games, else the home folder.
class FolderChooserOpensIn : public FolderChooser, public ::testing::WithParamInterface<SteamHome> {};

TEST_P(FolderChooserOpensIn, TheGameElseSteamsGamesElseTheHomeFolder) {
    makeSteamHome(folder_, GetParam());
    qputenv("HOME", (folder_ / "home").c_str());
    ChooserAnswer answer(std::nullopt);
    ui::SelectDirectory("Pick the game");
    EXPECT_EQ(answer.openedIn, GetParam().opensOnUnder(folder_).string());
}

INSTANTIATE_TEST_SUITE_P(Homes, FolderChooserOpensIn, ::testing::ValuesIn(steam_homes::all()),
                         [](const auto& info) { return std::string(info.param.name); });

// Started from the desktop, nobody reads standard error: once the window system is up, a refusal
// is also shown as an error report.
TEST(UsageError, IsShownAsAnErrorBoxOnceTheWindowSystemIsUp) {
    ModalBoxes boxes;
    ui::ShowUsageError("Cannot open folder \"gone\": No such file or directory");
    ASSERT_EQ(boxes.seen().size(), 1u);
    EXPECT_EQ(boxes.seen()[0].title, "Trulvane");
    EXPECT_EQ(boxes.seen()[0].text, "Cannot open folder \"gone\": No such file or directory");
    EXPECT_EQ(boxes.seen()[0].icon, QMessageBox::Critical);
}

// Wayland desktops match the windows to the installed desktop entry by its file's name.
TEST(DesktopEntry, NamesTheWindows) {
    EXPECT_EQ(QGuiApplication::desktopFileName() + ".desktop", QFileInfo(TRULVANE_DESKTOP_ENTRY).fileName());
}
