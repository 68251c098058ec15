/*
 * Checks that named mutexes, window properties, window records and the shared folder of the win32
 * layer are seen across processes, by spawning the WIN32_PROBE program and watching what it does.
 * StartProbe spawns it with an XDG_RUNTIME_DIR of the caller's choosing and its standard output in
 * a file; RunProbe waits for it and returns its exit status and first printed line. WaitForWindow
 * and WaitFor poll for a state the probe reaches asynchronously. Probes that keep running end only
 * once their stop file exists, so every test writes that file before it waits for them.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/Win32.h"
#include "platform/win32/SharedFolder.h"
#include "platform/win32/WindowRecord.h"
#include "tests/support/OwnRuntimeFolder.h"
#include "tests/support/SpecialFiles.h"

// Declared here to hand the current environment to posix_spawn.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// A runtime folder owned by the test program, used as the probes' XDG_RUNTIME_DIR and for scratch
// files.
OwnRuntimeFolder g_runtime;

// Starts the probe program with these arguments and the given runtime folder, its output in
// the given file; its pid, or -1.
pid_t StartProbe(const std::vector<std::string>& arguments, const std::string& runtime, const std::string& output)
{
    // posix_spawn takes char* const arrays; the strings are never written through these pointers.
    std::vector<char*> args{const_cast<char*>(WIN32_PROBE)};
    for (const std::string& a : arguments) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    // Any inherited XDG_RUNTIME_DIR is dropped so the child sees only the given one; environment
    // points into variables, which must outlive the spawn.
    std::vector<std::string> variables{"XDG_RUNTIME_DIR=" + runtime};
    for (char** e = environ; *e; ++e) {
        if (std::string(*e).rfind("XDG_RUNTIME_DIR=", 0) != 0) {
            variables.push_back(*e);
        }
    }
    std::vector<char*> environment;
    for (std::string& v : variables) {
        environment.push_back(v.data());
    }
    environment.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's descriptor 1 is opened on the output file before it starts, truncated so an
    // earlier run's text is not read back.
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = -1;
    if (posix_spawn(&child, WIN32_PROBE, &actions, nullptr, args.data(), environment.data()) != 0) {
        child = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

// Runs the probe program with these arguments and the given runtime folder; its exit status
// and what it printed.
int RunProbe(const std::vector<std::string>& arguments, const std::string& runtime, std::string* printed = nullptr)
{
    // The pid in the name keeps concurrent test programs apart; within one program the name is the
    // same every call, so runs must not overlap.
    std::string output = fs::temp_directory_path() / ("probe-output-" + std::to_string(getpid()));
    pid_t child = StartProbe(arguments, runtime, output);
    int status = -1;
    if (child > 0) {
        // Waiting first means the child has finished writing before the file is read.
        waitpid(child, &status, 0);
    }
    if (printed) {
        std::ifstream in(output);
        std::getline(in, *printed);
    }
    fs::remove(output);
    // A probe that failed to start or was killed by a signal gives -1, apart from its exit codes.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Found {
    const char* prop;
    HWND window;
};

// EnumWindows callback: returning FALSE stops the enumeration at the first window carrying the
// property.
BOOL FindByProp(HWND window, LPARAM lParam)
{
    auto* found = reinterpret_cast<Found*>(lParam);
    if (GetPropA(window, found->prop)) {
        found->window = window;
        return FALSE;
    }
    return TRUE;
}

HWND WaitForWindow(const char* prop)
{
    // 500 tries of 10 ms give the probe about five seconds to start and make its window.
    for (int i = 0; i < 500; ++i) {
        Found found{prop, nullptr};
        EnumWindows(FindByProp, reinterpret_cast<LPARAM>(&found));
        if (found.window) {
            return found.window;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return nullptr;
}

template <typename Predicate>
bool WaitFor(Predicate p)
{
    // 300 tries of 10 ms: about three seconds.
    for (int i = 0; i < 300; ++i) {
        if (p()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(CrossProcessTest, NamedMutexAndWindowPropertiesAreSeenByOtherProcesses)
{
    std::string tag = std::to_string(getpid());
    std::string mutexName = "ProbeMutex" + tag;
    std::string prop = "ProbeWindow" + tag;
    std::string stopFile = fs::temp_directory_path() / ("probe-stop-" + tag);
    // A stop file left at this name would make the probe exit at once.
    fs::remove(stopFile);

    pid_t child;
    const char* args[] = {WIN32_PROBE, mutexName.c_str(), prop.c_str(), stopFile.c_str(), nullptr};
    // Unlike StartProbe, the probe inherits this environment and output, so it shares the test's
    // own runtime folder.
    ASSERT_EQ(posix_spawn(&child, WIN32_PROBE, nullptr, nullptr, const_cast<char**>(args), environ), 0);

    HWND remote = WaitForWindow(prop.c_str());
    ASSERT_NE(remote, nullptr);

    // The name is taken by the other process.
    HANDLE mine = CreateMutexA(nullptr, TRUE, mutexName.c_str());
    ASSERT_NE(mine, nullptr);
    // Asking for a name another process holds returns a handle to it and sets
    // ERROR_ALREADY_EXISTS.
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    CloseHandle(mine);

    // Restoring and raising reach the owner.
    EXPECT_FALSE(IsIconic(remote));
    ShowWindow(remote, SW_MINIMIZE);
    // The change reaches the other process asynchronously, so its state is polled rather than read
    // once.
    EXPECT_TRUE(WaitFor([&] { return IsIconic(remote) != FALSE; }));
    ShowWindow(remote, SW_RESTORE);
    EXPECT_TRUE(WaitFor([&] { return IsIconic(remote) == FALSE; }));
    EXPECT_TRUE(SetForegroundWindow(remote));

    std::ofstream(stopFile) << "stop";
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    fs::remove(stopFile);

    // Gone with its process: the name is free and the window no longer listed.
    HANDLE again = CreateMutexA(nullptr, TRUE, mutexName.c_str());
    // ERROR_SUCCESS shows the name was made anew, so it was freed when the probe exited.
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    CloseHandle(again);
    Found found{prop.c_str(), nullptr};
    EnumWindows(FindByProp, reinterpret_cast<LPARAM>(&found));
    EXPECT_EQ(found.window, nullptr);
}

// Whatever a crash or a user left at a mutex's name in the shared folder (a folder, a pipe, a
// device, a link) is neither opened nor in the way: the name is still made, and another process
// still finds it taken.
TEST(CrossProcessTest, LeftOversAtAMutexNameDoNotKeepItFromBeingMade)
{
    const fs::path folder = win32::SharedFolder();
    ASSERT_FALSE(folder.empty());
    const fs::path elsewhere = g_runtime.Path() + "/elsewhere";
    fs::create_directory(elsewhere);
    struct Case {
        const char* name;
        std::function<bool(const fs::path&)> make;  // false when it cannot be made here
    } cases[] = {
        {"a folder", [](const fs::path& at) { return fs::create_directory(at); }},
        {"a named pipe", [](const fs::path& at) { return mkfifo(at.c_str(), 0600) == 0; }},
        {"a socket", [](const fs::path& at) { return MakeSocketAt(at); }},
        {"a character device",
         [](const fs::path& at) { return MakeNullDeviceAt(at); }},
        {"a link to a file elsewhere",
         [&](const fs::path& at) {
             std::ofstream(elsewhere / "file") << "kept";
             fs::create_symlink(elsewhere / "file", at);
             return true;
         }},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = "LeftOverMutex" + std::to_string(index++);
        // A mutex's name appears in the shared folder as an entry "mutex-" followed by the name.
        const fs::path at = folder / ("mutex-" + name);
        if (!c.make(at)) {
            // Some kinds cannot be made without root; only then is a case skipped.
            ASSERT_NE(geteuid(), 0u) << "could not make it as root";
            continue;
        }
        struct stat before{};
        ASSERT_EQ(lstat(at.c_str(), &before), 0);
        // Opening the leftover, or the file its link leads to, queues an event; with IN_NONBLOCK
        // the read below fails when none came, which shows nothing was opened.
        int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(inotify_add_watch(watch, at.c_str(), IN_OPEN | IN_DONT_FOLLOW), 0);
        if (fs::is_symlink(at)) {
            ASSERT_GE(inotify_add_watch(watch, (elsewhere / "file").c_str(), IN_OPEN), 0);
        }

        HANDLE mine = CreateMutexA(nullptr, TRUE, name.c_str());
        ASSERT_NE(mine, nullptr) << "the name could not be made";
        EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
        // The probe gets the name, a property and a stop path that never exists; exit status 3 is
        // what it returns on finding the name taken.
        EXPECT_EQ(RunProbe({name, "NoWindow", "/nonexistent"}, g_runtime.Path()), 3)
            << "another process did not find the name taken";

        alignas(inotify_event) char events[4096];
        EXPECT_LT(read(watch, events, sizeof(events)), 0) << "it was opened";
        close(watch);
        struct stat after{};
        ASSERT_EQ(lstat(at.c_str(), &after), 0);
        // The same mode and inode show the leftover was neither replaced nor changed in kind.
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_ino, before.st_ino);
        CloseHandle(mine);
    }
}

// The shared folder is the user's own: a folder at its name that others may write to, or that
// another user made, or a link, is not used (it could lead the files made there anywhere); the
// next name is, and every process of the user finds the same one.
TEST(CrossProcessTest, SharedFolderIsOneOnlyTheUserCanWriteTo)
{
    const std::string uid = std::to_string(getuid());
    struct Case {
        const char* name;
        std::function<bool(const fs::path&)> make;
    } cases[] = {
        {"a folder anyone may write to",
         [](const fs::path& at) { return fs::create_directory(at) && chmod(at.c_str(), 01777) == 0; }},
        {"a folder of another user's",
         [](const fs::path& at) {
             // Giving a folder to another user needs root; otherwise false, and the case is
             // skipped.
             return geteuid() == 0 && fs::create_directory(at) && chmod(at.c_str(), 0700) == 0 &&
                    chown(at.c_str(), 65534, 65534) == 0;
         }},
        {"a link to a folder",
         [](const fs::path& at) {
             fs::create_directory(at.string() + ".target");
             fs::create_symlink(at.string() + ".target", at);
             return true;
         }},
        {"a file", [](const fs::path& at) { return static_cast<bool>(std::ofstream(at) << "x"); }},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path base = g_runtime.Path() + "/shared-" + std::to_string(index++);
        fs::create_directory(base);
        // The first name the shared folder would take; each case puts something there that must be
        // passed over.
        const fs::path taken = base / ("win32-standin-" + uid);
        if (!c.make(taken)) {
            ASSERT_NE(geteuid(), 0u) << "could not make it as root";
            continue;
        }
        std::string first, second;
        EXPECT_EQ(RunProbe({"shared-folder"}, base.string(), &first), 0);
        EXPECT_EQ(RunProbe({"shared-folder"}, base.string(), &second), 0);
        // The next name, with "-1" added, is expected, and the second run must find the same one.
        EXPECT_EQ(first, (base / ("win32-standin-" + uid + "-1")).string());
        EXPECT_EQ(second, first) << "two processes of the user do not meet";
        struct stat info{};
        ASSERT_EQ(stat(first.c_str(), &info), 0);
        // Only the owner may read, write or enter it.
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        if (fs::is_directory(taken)) {
            EXPECT_TRUE(fs::is_empty(taken)) << "something was made in it";
        }
    }
}

// The shared folder is put aside after a process opened it, and a link to another folder put at
// its path, with links at the names the process writes its window record under: the record
// still goes into the folder that was opened, and the file the links lead to stays as it was.
TEST(CrossProcessTest, RecordsGoIntoTheFolderThatWasOpenedWhateverNowStandsAtItsPath)
{
    const fs::path base = g_runtime.Path() + "/moved";
    fs::create_directory(base);
    const fs::path name = base / ("win32-standin-" + std::to_string(getuid()));
    const fs::path target = g_runtime.Path() + "/target";
    std::ofstream(target) << "kept";
    const std::string stopFile = g_runtime.Path() + "/stop-moved";
    const std::string tag = "Moved" + std::to_string(getpid());
    // The tag serves as both mutex name and window property; the runtime folder is base, so the
    // shared folder appears under name.
    pid_t probe = StartProbe({tag, tag, stopFile}, base.string(), g_runtime.Path() + "/probe-moved");
    ASSERT_GT(probe, 0);
    const std::string record = std::to_string(probe) + "-1.win";
    // The record existing shows the probe has opened the shared folder.
    ASSERT_TRUE(WaitFor([&] { return fs::exists(name / record); }));

    const fs::path aside = base / "aside", elsewhere = base / "elsewhere";
    // After this, anything written by path lands in elsewhere, where links at the record's name
    // and its .tmp name lead to target.
    fs::rename(name, aside);
    fs::create_directory(elsewhere);
    fs::create_directory_symlink(elsewhere, name);
    fs::create_symlink(target, elsewhere / (record + ".tmp"));
    fs::create_symlink(target, elsewhere / record);

    // Minimised as a second copy would ask, through the socket where the process made it.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (aside / (std::to_string(probe) + ".sock")).string();
    // The path must fit in sun_path with its terminating zero for the copy below.
    ASSERT_LT(socketPath.size(), sizeof(address.sun_path));
    std::strcpy(address.sun_path, socketPath.c_str());
    int s = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const std::string request = "1 minimize";
    EXPECT_EQ(sendto(s, request.data(), request.size(), 0, reinterpret_cast<sockaddr*>(&address), sizeof(address)),
              static_cast<ssize_t>(request.size()));
    close(s);

    // A record starting with "iconic 1" in the moved folder shows the probe wrote through the
    // folder it opened, not through the path.
    EXPECT_TRUE(WaitFor([&] { return ReadText(aside / record).rfind("iconic 1", 0) == 0; }))
        << "the record in the folder that was opened: " << ReadText(aside / record);
    EXPECT_EQ(ReadText(target), "kept");
    EXPECT_TRUE(fs::is_symlink(elsewhere / record));
    EXPECT_TRUE(fs::is_symlink(elsewhere / (record + ".tmp")));

    std::ofstream(stopFile) << "stop";
    int status = 0;
    waitpid(probe, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // On exit the probe removes its record from the folder it opened.
    EXPECT_FALSE(fs::exists(aside / record)) << "the record outlived its process";
}

TEST(NamedMutexTest, OwnershipBetweenThreadsOfOneProcess)
{
    // Ownership is per thread and counted: initial ownership here and the wait below make two.
    HANDLE a = CreateMutexA(nullptr, TRUE, "SameProcessMutex");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    // The same name opens the same mutex, reported as ERROR_ALREADY_EXISTS.
    HANDLE b = CreateMutexA(nullptr, FALSE, "SameProcessMutex");
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);

    DWORD other = 0;
    // Another thread cannot take it while this thread owns it, so its 20 ms wait times out.
    std::thread t([&] { other = WaitForSingleObject(b, 20); });
    t.join();
    EXPECT_EQ(other, WAIT_TIMEOUT) << "owned by this thread";
    EXPECT_EQ(WaitForSingleObject(b, 0), WAIT_OBJECT_0) << "the owner may take it again";
    EXPECT_TRUE(ReleaseMutex(a));
    // Two releases undo the two acquisitions; the third fails because this thread no longer owns
    // it.
    EXPECT_TRUE(ReleaseMutex(a));
    EXPECT_FALSE(ReleaseMutex(a));
    EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);

    std::thread u([&] {
        // Released, the mutex is taken by another thread without waiting.
        other = WaitForSingleObject(b, INFINITE);
        ReleaseMutex(b);
    });
    u.join();
    EXPECT_EQ(other, WAIT_OBJECT_0);
    CloseHandle(a);
    CloseHandle(b);
}

}  // namespace
