// The game run by root with folders that another user (nobody) can change: a runtime folder of
// theirs (as `sudo -E` keeps it), and the names of the shared folder made first by them in a
// place everyone may write to. Nothing the game writes may land in a file they point it at, and
// they must not keep it from starting. Every folder here is the test's own.
#include <gtest/gtest.h>

#include <grp.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "platform/win32/Win32.h"
#include "tests/program/ProgramRun.h"

namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = 65534;

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the steps as the user nobody, in a child process of their own; true when every step
// succeeded.
bool AsNobody(const std::function<bool()>& steps)
{
    pid_t child = fork();
    if (child == 0) {
        bool ok = setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0 && steps();
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The folder names the game's processes could meet in, in a place.
const std::string kName = "win32-standin-" + std::to_string(getuid());

class OtherUserRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (geteuid() != 0) {
            GTEST_SKIP() << "needs root: another user (nobody) must own folders the game is given";
        }
        run = std::make_unique<ProgramRun>();
        temp = run->Folder().parent_path();
        // The other user may pass through the test's folder to the folders made for them.
        chmod(temp.c_str(), 0711);
        home = temp / "home";
        fs::create_directory(home);
        chmod(home.c_str(), 0700);
        fs::create_directory(temp / "tmp");
        chmod((temp / "tmp").c_str(), 0700);
        setenv("HOME", home.c_str(), 1);
        setenv("TMPDIR", (temp / "tmp").c_str(), 1);
    }

    // A folder of the other user's that only they may write to.
    fs::path TheirFolder(const std::string& name)
    {
        fs::path folder = temp / name;
        fs::create_directory(folder);
        chmod(folder.c_str(), 0700);
        chown(folder.c_str(), kNobody, kNobody);
        return folder;
    }

    // A place everybody may write to, where the other user made all ten names first.
    fs::path TakenPlace(const std::string& name)
    {
        fs::path place = temp / name;
        fs::create_directory(place);
        chmod(place.c_str(), 01777);
        EXPECT_TRUE(AsNobody([&] {
            for (int n = 0; n < 10; ++n) {
                fs::path taken = place / (n == 0 ? kName : kName + "-" + std::to_string(n));
                if (mkdir(taken.c_str(), 0700) != 0) {
                    return false;
                }
            }
            return true;
        }));
        return place;
    }

    std::unique_ptr<ProgramRun> run;
    fs::path temp, home;
};

// Sends a request to the game's window as a second copy would, to the socket wherever the
// game made it.
bool Request(pid_t game, const fs::path& under, const std::string& command)
{
    fs::path socketPath;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(under, error); it != fs::recursive_directory_iterator();
         it.increment(error)) {
        if (it->path().filename() == std::to_string(game) + ".sock") {
            socketPath = it->path();
        }
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (socketPath.empty() || socketPath.string().size() >= sizeof(address.sun_path)) {
        return false;
    }
    std::strcpy(address.sun_path, socketPath.c_str());
    int s = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    std::string message = "1 " + command;
    bool sent = sendto(s, message.data(), message.size(), 0, reinterpret_cast<sockaddr*>(&address),
                       sizeof(address)) == static_cast<ssize_t>(message.size());
    close(s);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    return sent;
}

// Root started the game with the other user's runtime folder. Once the game's window shows,
// they put the game's folder aside and a link to a folder of theirs in its place, with links
// at the names the next window record is written under; the window is minimised and restored.
// A file only root may read or write stays as it was.
TEST_F(OtherUserRunTest, AFolderSwappedByTheOwnerOfTheRuntimeFolderLeadsNoWriteElsewhere)
{
    const fs::path runtime = TheirFolder("their-runtime");
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    const fs::path secret = temp / "root-only";
    std::ofstream(secret) << "root's own\n";
    chmod(secret.c_str(), 0600);

    pid_t game = run->Start();
    ASSERT_GT(game, 0);
    ASSERT_NE(ProgramRun::WaitForGameWindow(), nullptr);
    ASSERT_TRUE(ProgramRun::WaitForFirstPicture());

    const std::string pid = std::to_string(game);
    ASSERT_TRUE(AsNobody([&] {
        const fs::path theirs = runtime / "theirs";
        if (mkdir(theirs.c_str(), 0755) != 0) {
            return false;
        }
        rename((runtime / kName).c_str(), (runtime / "aside").c_str());  // where the game made it
        bool linked = symlink(theirs.c_str(), (runtime / kName).c_str()) == 0;
        for (const std::string& name : {pid + "-1.win.tmp", pid + "-1.win"}) {
            linked = linked && symlink(secret.c_str(), (theirs / name).c_str()) == 0;
        }
        return linked;
    }));

    EXPECT_TRUE(Request(game, temp, "minimize"));
    EXPECT_TRUE(Request(game, temp, "restore"));

    EXPECT_EQ(ReadText(secret), "root's own\n");
    struct stat info{};
    ASSERT_EQ(stat(secret.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 0u);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    kill(game, SIGTERM);
    EXPECT_EQ(run->Wait(game, 20000), 1);
    EXPECT_TRUE(fs::exists(run->Folder() / "Pellmoor.ini"));
}

// The other user made every name the shared folder could take in the runtime folder (a place
// everyone may write to): the game still starts and shows its window.
TEST_F(OtherUserRunTest, NamesTakenInAPlaceEveryoneMayWriteToDoNotKeepTheGameFromStarting)
{
    setenv("XDG_RUNTIME_DIR", TakenPlace("shared").c_str(), 1);
    pid_t game = run->StartWithout({});
    ASSERT_GT(game, 0);
    ASSERT_NE(ProgramRun::WaitForGameWindow(), nullptr) << "status " << run->Wait(game, 0) << ": " << run->Errors();
    EXPECT_TRUE(ProgramRun::WaitForFirstPicture());
    kill(game, SIGTERM);
    EXPECT_EQ(run->Wait(game, 20000), 1);
    EXPECT_TRUE(fs::exists(run->Folder() / "Pellmoor.ini"));
}

// Where no place of the user's own can be had at all, the game cannot make its single-instance
// lock and ends; the user is told why.
TEST_F(OtherUserRunTest, WithNoPlaceOfTheUsersOwnTheGameSaysWhyItCannotStart)
{
    setenv("XDG_RUNTIME_DIR", TakenPlace("shared").c_str(), 1);
    setenv("HOME", TheirFolder("their-home").c_str(), 1);
    setenv("TMPDIR", TakenPlace("temporary").c_str(), 1);
    pid_t game = run->StartWithout({});
    ASSERT_GT(game, 0);
    EXPECT_EQ(run->Wait(game, 20000), 255);
    const std::string errors = run->Errors();
    EXPECT_NE(errors.find("KarnTamoInstance"), std::string::npos) << errors;
    EXPECT_NE(errors.find("owned by another user"), std::string::npos) << errors;
    EXPECT_NE(errors.find("taken"), std::string::npos) << errors;
}

}  // namespace
