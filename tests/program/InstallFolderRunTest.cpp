// The game installed in a folder whose name holds a backslash, which the program's own form of a
// path cannot tell from a separator: it still works in its own folder, and the error box it
// shows comes from the box program beside it, never from a program in the folder that the name
// would make if each backslash were a separator (the decoy).
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/msgbox/MessageBoxProperty.h"
#include "tests/program/ProgramRun.h"
#include "tests/support/ManagedDisplay.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// A stand-in for the box program that only notes that it was run.
void PlantDecoy(const fs::path& folder, const fs::path& note)
{
    fs::create_directories(folder);
    fs::path program = folder / "MessageBox";
    std::ofstream(program) << "#!/bin/sh\necho ran >> '" << note.string() << "'\n";
    fs::permissions(program, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

pid_t StartFromRoot(const fs::path& program)
{
    std::string path = program.string();
    char* args[] = {path.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, "/");
    pid_t pid = -1;
    if (posix_spawn(&pid, path.c_str(), &actions, nullptr, args, environ) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

TEST(InstallFolderRunTest, TheGameWorksInItsOwnFolderWhateverItsNameHolds)
{
    struct Case {
        const char* folder;
        const char* decoy;
    } cases[] = {
        {"a\\b", "a/b"},
        {"tail\\", "tail"},
        {"two words\\and more", "two words/and more"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        ManagedDisplay display(1024, 768);
        ASSERT_TRUE(display.Ready());
        ProgramRun run;
        fs::path root = run.Folder().parent_path();
        fs::path folder = root / c.folder;
        fs::rename(run.Folder(), folder);
        // An image missing from the game's folder makes it show an error box.
        fs::remove(folder / "img" / "shot.bmp");
        fs::path note = root / "decoy-ran";
        PlantDecoy(root / c.decoy, note);

        pid_t game = StartFromRoot(folder / "brackle");
        ASSERT_GT(game, 0);
        std::vector<unsigned long> boxes = display.WaitForWindowsNamed("エラー", 1, 30000);
        EXPECT_FALSE(fs::exists(note)) << "a program of another folder ran";
        if (boxes.size() != 1u) {
            kill(game, SIGKILL);
            waitpid(game, nullptr, 0);
            ADD_FAILURE() << "no error box from the game's own folder";
            continue;
        }
        EXPECT_EQ(display.TextProperty(boxes[0], kMessageBoxTextProperty),
                  "ファイルのロードに失敗しました。もう一度立ち上げれば成功するかも。 : img/shot.bmp")
            << "the images are looked for in the game's own folder";
        ASSERT_TRUE(display.PressKey(boxes[0], "Return"));
        EXPECT_EQ(run.Wait(game, 20000), 1) << "the game ends once the box is closed";
        EXPECT_TRUE(fs::exists(folder / "sh.dat"));
        EXPECT_TRUE(fs::exists(folder / "Pellmoor.ini"));
        std::vector<std::string> inDecoy;
        for (const auto& entry : fs::directory_iterator(root / c.decoy)) {
            inDecoy.push_back(entry.path().filename().string());
        }
        EXPECT_EQ(inDecoy, std::vector<std::string>{"MessageBox"}) << "nothing written beside the decoy";
    }
}

}  // namespace
