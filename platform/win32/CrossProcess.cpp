// Windows of other processes: a window that carries properties is published as a small file in
// a folder shared by the user's processes, and requests to it (restore, raise) travel over a
// datagram socket that the owning process reads while it pumps its events. Every file of the
// folder is reached through the folder's descriptor (SharedFolder.h).
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>

#include "platform/win32/SharedFolder.h"
#include "platform/win32/WindowRecord.h"

namespace win32 {

namespace {

int g_socket = -1;

std::string SocketName(pid_t pid)
{
    return std::to_string(pid) + ".sock";
}

std::string WindowName(pid_t pid, std::uint32_t id)
{
    return std::to_string(pid) + "-" + std::to_string(id) + ".win";
}

bool ProcessAlive(pid_t pid)
{
    return pid > 0 && (kill(pid, 0) == 0 || errno == EPERM);
}

// Holds the folder's lock while records are cleared or a socket is made, so that a socket just
// made under a pid is never taken for one that its process left behind.
class FolderLock {
public:
    FolderLock() : fd_(SharedFolderFd())
    {
        if (fd_ >= 0) {
            flock(fd_, LOCK_EX);
        }
    }
    ~FolderLock()
    {
        if (fd_ >= 0) {
            flock(fd_, LOCK_UN);
        }
    }

private:
    int fd_;
};

bool AddressOf(pid_t pid, sockaddr_un* address)
{
    std::string path = SocketPathInSharedFolder(SocketName(pid));
    if (path.empty()) {
        return false;
    }
    *address = sockaddr_un{};
    address->sun_family = AF_UNIX;
    std::strcpy(address->sun_path, path.c_str());
    return true;
}

// The process that made the socket under this pid no longer reads it: the pid was taken
// again by another process, or the socket is a left-over of this process's own pid.
bool SocketLeftBehind(pid_t pid)
{
    sockaddr_un address;
    if (!AddressOf(pid, &address)) {
        return false;
    }
    int s = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0) {
        return false;
    }
    bool refused = connect(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 && errno == ECONNREFUSED;
    close(s);
    return refused;
}

// The pid a record of a process is named after: "<pid>.sock", "<pid>-<id>.win" or the
// temporary "<pid>-<id>.win.tmp"; 0 for any other name.
pid_t RecordPid(const std::string& name)
{
    std::size_t digits = 0;
    while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') {
        ++digits;
    }
    if (digits == 0 || digits > 9) {
        return 0;
    }
    std::string rest = name.substr(digits);
    bool record = rest == ".sock";
    if (!record && rest.size() > 1 && rest[0] == '-') {
        std::size_t end = 1;
        while (end < rest.size() && rest[end] >= '0' && rest[end] <= '9') {
            ++end;
        }
        std::string suffix = rest.substr(end);
        record = end > 1 && (suffix == ".win" || suffix == ".win.tmp");
    }
    return record ? static_cast<pid_t>(std::atol(name.substr(0, digits).c_str())) : 0;
}

std::vector<std::string> FolderNames()
{
    std::vector<std::string> names;
    int fd = SharedFolderFd() >= 0 ? openat(SharedFolderFd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    DIR* dir = fd >= 0 ? fdopendir(fd) : nullptr;
    if (!dir) {
        if (fd >= 0) {
            close(fd);
        }
        return names;
    }
    while (dirent* entry = readdir(dir)) {
        names.push_back(entry->d_name);
    }
    closedir(dir);
    return names;
}

// Takes out the records of processes that have ended (killed, or gone without their exit
// handlers): those whose pid no longer runs, and those whose pid runs but whose socket nobody
// reads any more. Records of this process's own pid that it has not made yet are left-overs too.
void ClearLeftBehindRecords(bool ownAreLeftOvers)
{
    int folder = SharedFolderFd();
    if (folder < 0) {
        return;
    }
    FolderLock lock;
    std::map<pid_t, bool> gone;
    for (const std::string& name : FolderNames()) {
        pid_t pid = RecordPid(name);
        if (pid == 0) {
            continue;
        }
        auto known = gone.find(pid);
        if (known == gone.end()) {
            bool ended = pid == getpid() ? ownAreLeftOvers : !ProcessAlive(pid) || SocketLeftBehind(pid);
            known = gone.emplace(pid, ended).first;
        }
        struct stat info{};
        if (known->second && fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            info.st_uid == geteuid()) {
            unlinkat(folder, name.c_str(), 0);
        }
    }
}

void OpenSocket()
{
    if (g_socket >= 0 || SharedFolderFd() < 0) {
        return;
    }
    // On the first try no record of this pid is of this process yet.
    static bool first = true;
    ClearLeftBehindRecords(first);
    first = false;
    int s = socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_un address;
    if (s < 0 || !AddressOf(getpid(), &address)) {
        if (s >= 0) {
            close(s);
        }
        return;
    }
    FolderLock lock;
    unlinkat(SharedFolderFd(), SocketName(getpid()).c_str(), 0);
    if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        close(s);
        return;
    }
    g_socket = s;
    std::atexit([] { unlinkat(SharedFolderFd(), SocketName(getpid()).c_str(), 0); });
}

// Writes a new file in the folder, never through a link or into anything but a file of the
// user's own made here.
bool WriteRecord(const std::string& name, const std::string& text)
{
    int folder = SharedFolderFd();
    std::string temp = name + ".tmp";
    unlinkat(folder, temp.c_str(), 0);
    int fd = openat(folder, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    if (!written || renameat(folder, temp.c_str(), folder, name.c_str()) != 0) {
        unlinkat(folder, temp.c_str(), 0);
        return false;
    }
    return true;
}

// The text of a record: only a plain file of the user's own, and only so much of it.
bool ReadRecord(const std::string& name, std::string* text)
{
    int fd = openat(SharedFolderFd(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat info{};
    bool plain = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid();
    char buffer[4096];
    ssize_t n = plain ? read(fd, buffer, sizeof(buffer)) : -1;
    close(fd);
    if (n < 0) {
        return false;
    }
    text->assign(buffer, static_cast<std::size_t>(n));
    return true;
}

}  // namespace

void PublishWindow(HWND window)
{
    if (!window || window->remote || window->destroyed || window->child || window->props.empty()) {
        return;
    }
    if (SharedFolderFd() < 0) {
        return;  // nothing is shared with other processes
    }
    OpenSocket();
    std::ostringstream text;
    text << "iconic " << (window->iconic ? 1 : 0) << "\n";
    for (auto& [name, value] : window->props) {
        text << "prop " << reinterpret_cast<std::uintptr_t>(value) << " " << name << "\n";
    }
    if (!WriteRecord(WindowName(getpid(), window->id), text.str())) {
        return;
    }
    static bool cleanup = [] {
        std::atexit([] {
            std::lock_guard lock(WindowMutex());
            for (HWND w : LocalWindows()) {
                unlinkat(SharedFolderFd(), WindowName(getpid(), w->id).c_str(), 0);
            }
        });
        return true;
    }();
    (void)cleanup;
}

void UnpublishWindow(HWND window)
{
    if (window && !window->remote && SharedFolderFd() >= 0) {
        unlinkat(SharedFolderFd(), WindowName(getpid(), window->id).c_str(), 0);
    }
}

std::vector<RemoteWindowInfo> ListRemoteWindows()
{
    std::vector<RemoteWindowInfo> result;
    if (SharedFolderFd() < 0) {
        return result;
    }
    ClearLeftBehindRecords(false);
    for (const std::string& name : FolderNames()) {
        if (name.size() < 5 || name.substr(name.size() - 4) != ".win") {
            continue;
        }
        long pid = 0;
        unsigned long id = 0;
        if (std::sscanf(name.c_str(), "%ld-%lu.win", &pid, &id) != 2 || RecordPid(name) != pid) {
            continue;
        }
        if (pid == getpid()) {
            continue;
        }
        std::string text;
        if (!ReadRecord(name, &text)) {
            continue;
        }
        RemoteWindowInfo info{static_cast<pid_t>(pid), static_cast<std::uint32_t>(id), false, {}};
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string kind;
            fields >> kind;
            if (kind == "iconic") {
                int v = 0;
                fields >> v;
                info.iconic = v != 0;
            } else if (kind == "prop") {
                std::uintptr_t value = 0;
                std::string prop;
                fields >> value;
                std::getline(fields >> std::ws, prop);
                info.props[prop] = reinterpret_cast<HANDLE>(value);
            }
        }
        result.push_back(info);
    }
    return result;
}

bool SendRemoteRequest(pid_t pid, std::uint32_t id, const std::string& command)
{
    sockaddr_un address;
    if (!AddressOf(pid, &address)) {
        return false;
    }
    int s = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0) {
        return false;
    }
    std::string message = std::to_string(id) + " " + command;
    ssize_t sent = sendto(s, message.data(), message.size(), 0, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    close(s);
    return sent == static_cast<ssize_t>(message.size());
}

bool ReceiveRemoteRequest(std::uint32_t* id, std::string* command)
{
    if (g_socket < 0) {
        return false;
    }
    char buffer[256];
    ssize_t n = recv(g_socket, buffer, sizeof(buffer) - 1, 0);
    if (n <= 0) {
        return false;
    }
    buffer[n] = 0;
    unsigned long windowId = 0;
    char word[64] = {0};
    if (std::sscanf(buffer, "%lu %63s", &windowId, word) != 2) {
        *id = 0;
        command->clear();
        return true;  // a malformed request is dropped
    }
    *id = static_cast<std::uint32_t>(windowId);
    *command = word;
    return true;
}

}  // namespace win32
