// The list as the program finds it at start-up: absent, present, naming every mod, read-only, held
// open by another writer; what the window then shows, and what each OK writes.
#include "window_design.h"

#include "modactivation/known_mods.h"

#include <gtest/gtest.h>

namespace driver {
namespace {

// With no list in the folder the program speaks first and shows its window second, so the message
// has to be answered before checkWindow can find anything. The test then covers the tab order and
// two saves in a row, the second building on the file the first one made.
TEST(Window, list_absent) {
    Folder folder;
    Program program(tool(), folder);
    const Box box = program.messageBox();
    EXPECT_TRUE(program.windows(false).empty()) << "the window was shown before the message";
    // Shown before the window, the message is owned by none, not by the hidden window, so that it
    // has a taskbar button of its own (expectBox checks the owner).
    if (box.window) program.expectBox("Файл patch не существует", false, "at start-up");
    const Window window = checkWindow(program, 96);
    if (!window.main) return;
    expectTicks(window, {false, false, false}, "at start-up");

    // The keyboard order starts at the first box and runs through the boxes to OK and around.
    EXPECT_TRUE(program.waitFor([&] { return focusOf(program.thread()) == window.box(0); }))
        << "the first box has no focus";
    // Four Tabs make one full circle from the first box back to itself. Each key goes to whichever
    // control has the focus at that moment, so the wait after it must succeed before the next key
    // is posted.
    for (const HWND next : {window.box(1), window.box(2), window.ok(), window.box(0)}) {
        ::PostMessageW(focusOf(program.thread()), WM_KEYDOWN, VK_TAB, 0);
        EXPECT_TRUE(program.waitFor([&] { return focusOf(program.thread()) == next; }))
            << "Tab did not move to " << utf8(windowText(next));
    }

    click(window, 1);
    pressOk(window);
    program.expectBox(Done, false, "first save");
    EXPECT_TRUE(program.waitFor([&] { return focusOf(program.thread()) == window.ok(); }))
        << "OK does not have the focus back after the message";
    // Only the second box was ticked, yet patch1.bfs comes first: a list made from nothing starts
    // with it, although no box stands for it.
    folder.expectList("patch1.bfs\r\nRealistic_dynamic_objects.bfs", "first save");
    click(window, 2);
    pressOk(window);
    program.expectBox(Done, false, "second save");
    folder.expectList("patch1.bfs\r\nRealistic_dynamic_objects.bfs\r\nBOOMmod.bfs", "second save");
    program.close(window.main);
}

TEST(Window, list_present) {
    Folder folder;
    // The list has an archive that no box shows, an empty line, and two known mods in the opposite
    // order to their boxes. It lacks patch1.bfs, which a save must not add to an existing list.
    folder.write("x.bfs\r\nBOOMmod.bfs\r\n\r\nmultiplayeroptions.bfs");
    Program program(tool(), folder);
    const Window window = checkWindow(program, 96);
    if (!window.main) return;
    EXPECT_TRUE(program.windows(true).empty()) << "a message was shown at start-up";
    expectTicks(window, {true, false, true}, "at start-up");
    click(window, 1);
    pressOk(window);
    program.expectBox(Done, false, "save with all ticked");
    // The lines that belong to no box, x.bfs and the empty one, keep their order at the top. The
    // ticked mods follow in the order of the boxes, so BOOMmod.bfs moves from the second line to
    // the last.
    folder.expectList("x.bfs\r\n\r\nmultiplayeroptions.bfs\r\nRealistic_dynamic_objects.bfs\r\nBOOMmod.bfs",
                      "save with all ticked");
    // All three boxes are ticked here, so one click on each clears them all.
    for (const int row : {0, 1, 2}) click(window, row);
    pressOk(window);
    program.expectBox(Done, false, "save with none ticked");
    // Two lines remain, x.bfs and the empty one, joined by a single line break: hence the break at
    // the end.
    folder.expectList("x.bfs\r\n", "save with none ticked");
    program.close(window.main);
}

// A list that names every archive of the mod table, in the table's order: every box is ticked, and
// OK writes each archive back where it was.
TEST(Window, every_mod_listed) {
    Folder folder;
    std::string list = "patch1.bfs";
    // The break goes before each archive, so the list ends without one, and the save must keep it
    // that way to the byte.
    for (const auto& mod : modactivation::KnownMods) list += "\r\n" + std::string(mod.archive);
    folder.write(list);
    Program program(tool(), folder);
    const Window window = checkWindow(program, 96);
    if (!window.main) return;
    expectTicks(window, std::vector<bool>(modactivation::KnownMods.size(), true), "at start-up");
    pressOk(window);
    program.expectBox(Done, false, "save");
    folder.expectList(list, "save");
    program.close(window.main);
}

TEST(Window, read_only_list) {
    Folder folder;
    const std::string list = "a.bfs\r\nBOOMmod.bfs";
    // The file is written before it gets the attribute, because a read-only file cannot be opened
    // for writing.
    folder.write(list);
    ::SetFileAttributesW(folder.patch().c_str(), FILE_ATTRIBUTE_READONLY);
    Program program(tool(), folder);
    const Window window = checkWindow(program, 96);
    if (!window.main) return;
    expectTicks(window, {false, false, true}, "at start-up");
    click(window, 0);
    pressOk(window);
    // The box is read without being answered, since only parts of its wording are fixed. Its own
    // text then goes back into expectBox, which checks the caption, icon, owner and button and
    // presses OK.
    const Box box = program.messageBox();
    EXPECT_TRUE(box.text.find("\"patch\"") != std::string::npos && box.text.find("read-only") != std::string::npos)
        << "the error report does not say that \"patch\" is read-only: " << box.text;
    program.expectBox(box.text, true, "save");
    EXPECT_TRUE(box.text.ends_with(".")) << "the error report does not end with a full stop";
    EXPECT_TRUE(program.noBoxFollows()) << Done << " was shown after a failed save";
    folder.expectList(list, "after the failed save");
    program.close(window.main);
}

TEST(Window, list_held_open_by_another_writer) {
    Folder folder;
    const std::string list = "BOOMmod.bfs\r\nb.bfs";
    folder.write(list);
    // The handle has write access, so any later open that does not share writing fails, even one
    // that only wants to read. That is how the program's reading at start-up is made to fail.
    HANDLE writer = ::CreateFileW(folder.patch().c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(writer, INVALID_HANDLE_VALUE) << "the list could not be held open";
    Program program(tool(), folder);
    const Box box = program.messageBox();
    EXPECT_TRUE(box.text.starts_with("Cannot open file \"patch\": "))
        << "the error report does not name the list: " << box.text;
    EXPECT_TRUE(program.windows(false).empty()) << "the window was shown before the error report";
    program.expectBox(box.text, true, "at start-up");
    ::CloseHandle(writer);
    // The other writer is gone by now, so the refusal below comes from the failed read at start-up
    // and not from a file still in use. Saving the empty ticks would otherwise lose b.bfs, which
    // the window never showed.
    const Window window = checkWindow(program, 96);
    if (!window.main) return;
    expectTicks(window, {false, false, false}, "at start-up");
    pressOk(window);
    const Box refusal = program.messageBox();
    EXPECT_TRUE(refusal.text.find("could not be read") != std::string::npos)
        << "the save was not refused: " << refusal.text;
    program.expectBox(refusal.text, true, "save");
    EXPECT_TRUE(program.noBoxFollows()) << Done << " was shown after a refused save";
    folder.expectList(list, "after the refused save");
    program.close(window.main);
}

}  // namespace
}  // namespace driver
