#include "platform/win32/SharedFolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace win32 {

namespace {

struct Folder {
    int fd = -1;
    std::string path;
    std::string problem;
};

// A place to make the folder in: the user's own or the system's, and where others may write
// (as in /tmp), one whose sticky bit keeps them from renaming or removing what is ours.
std::string BaseFault(int fd)
{
    struct stat info{};
    if (fstat(fd, &info) != 0 || !S_ISDIR(info.st_mode)) {
        return "not a folder";
    }
    if (info.st_uid != geteuid() && info.st_uid != 0) {
        return "owned by another user";
    }
    if ((info.st_mode & 022) != 0 && (info.st_mode & S_ISVTX) == 0) {
        return "others may write to it";
    }
    return std::string();
}

// The folder at name in base: one the user owns, that nobody else may enter or write to, and
// not a link. A name that another user made first (in /tmp anyone can) is passed over for the
// next of a fixed sequence, which every process of the user walks alike, so they still meet.
int OpenIn(int base, const std::string& name, std::string* chosen, std::string* fault)
{
    for (int n = 0; n < 10; ++n) {
        std::string candidate = n == 0 ? name : name + "-" + std::to_string(n);
        mkdirat(base, candidate.c_str(), 0700);
        int fd = openat(base, candidate.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        struct stat info{};
        if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
            (info.st_mode & 077) == 0) {
            *chosen = candidate;
            return fd;
        }
        close(fd);
    }
    *fault = "every name for the folder is taken by something not of this user's own";
    return -1;
}

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && *home) {
        return home;
    }
    if (passwd* entry = getpwuid(geteuid()); entry && entry->pw_dir) {
        return entry->pw_dir;
    }
    return std::string();
}

Folder OpenFolder()
{
    Folder folder;
    const std::string name = "win32-standin-" + std::to_string(getuid());
    auto attempt = [&](const std::string& basePath, const char* sub) {
        if (folder.fd >= 0 || basePath.empty()) {
            return;
        }
        std::string where = basePath;
        int base = open(basePath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        std::string fault = base < 0 ? std::strerror(errno) : BaseFault(base);
        if (fault.empty() && sub) {
            // The cache folder is made private to the user when it is made here.
            where = basePath + "/" + sub;
            mkdirat(base, sub, 0700);
            int inner = openat(base, sub, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            close(base);
            base = inner;
            fault = base < 0 ? std::strerror(errno) : BaseFault(base);
        }
        std::string chosen;
        if (fault.empty()) {
            folder.fd = OpenIn(base, name, &chosen, &fault);
        }
        if (base >= 0) {
            close(base);
        }
        if (folder.fd >= 0) {
            folder.path = where + "/" + chosen;
        } else {
            folder.problem += (folder.problem.empty() ? "" : "; ") + where + ": " + fault;
        }
    };
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    attempt(runtime ? runtime : "", nullptr);
    attempt(HomeFolder(), ".cache");
    const char* temporary = std::getenv("TMPDIR");
    attempt(temporary && *temporary ? temporary : "/tmp", nullptr);
    return folder;
}

const Folder& TheFolder()
{
    // Never destroyed: exit handlers still take records out through it.
    static const Folder& folder = *new Folder(OpenFolder());
    return folder;
}

}  // namespace

int SharedFolderFd()
{
    return TheFolder().fd;
}

std::string SharedFolder()
{
    return TheFolder().path;
}

std::string SharedFolderProblem()
{
    return TheFolder().problem;
}

std::string SocketPathInSharedFolder(const std::string& name)
{
    if (TheFolder().fd < 0) {
        return std::string();
    }
    // The descriptor's entry in /proc leads to the folder that was opened, not to whatever
    // now stands at its path.
    std::string path = "/proc/self/fd/" + std::to_string(TheFolder().fd) + "/" + name;
    return path.size() < sizeof(sockaddr_un::sun_path) ? path : std::string();
}

}  // namespace win32
