// Files and folders. The program sees paths in its own form, with backslashes; every path it
// hands in is turned into the host's form here, and every path handed out uses backslashes.
//
// A folder name may itself hold a backslash ("a\b" is one folder, not two), which the program's
// form cannot tell from a separator. Every folder handed out (the program's own, the current one)
// whose name holds one is remembered with its program form, and a path handed back that begins
// with that form is taken to mean that folder, so the program's own folder and anything it builds
// from it stay where they really are.
#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>

#include "platform/win32/Win32Kernel.h"
#include "platform/win32/Win32TestHooks.h"

namespace {

std::mutex g_moduleMutex;
std::string g_moduleFileOverride;

std::string ProgramForm(std::string path)
{
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

std::string SlashesForBackslashes(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

struct FolderAlias {
    std::string programForm;
    std::string host;
};

// A handful is plenty: the program's folder and the current folders it asked for.
constexpr std::size_t kMaxAliases = 32;
std::mutex g_aliasMutex;
std::deque<FolderAlias> g_aliases;
std::atomic<bool> g_haveAliases{false};

// Remembers every folder along an absolute host path whose name holds a backslash.
void RememberFolders(const std::string& hostPath)
{
    if (hostPath.empty() || hostPath[0] != '/' || hostPath.find('\\') == std::string::npos) {
        return;
    }
    std::lock_guard lock(g_aliasMutex);
    for (std::size_t end = hostPath.find('/', 1);; end = hostPath.find('/', end + 1)) {
        std::string folder = hostPath.substr(0, end);
        if (folder.find('\\') != std::string::npos) {
            auto same = [&](const FolderAlias& a) { return a.host == folder; };
            if (std::find_if(g_aliases.begin(), g_aliases.end(), same) == g_aliases.end()) {
                if (g_aliases.size() == kMaxAliases) {
                    g_aliases.pop_front();
                }
                g_aliases.push_back({ProgramForm(folder), folder});
            }
        }
        if (end == std::string::npos) {
            break;
        }
    }
    g_haveAliases = true;
}

// The remembered folder a program-form path begins with (the longest), turned back into the
// host's form; false when it begins with none.
bool FromRememberedFolder(const std::string& path, std::string* host)
{
    if (!g_haveAliases) {
        return false;
    }
    std::lock_guard lock(g_aliasMutex);
    const FolderAlias* best = nullptr;
    for (const FolderAlias& a : g_aliases) {
        const std::string& form = a.programForm;
        bool begins = path.compare(0, form.size(), form) == 0 &&
                      (path.size() == form.size() || path[form.size()] == '\\' || path[form.size()] == '/');
        if (begins && (!best || form.size() > best->programForm.size())) {
            best = &a;
        }
    }
    if (!best) {
        return false;
    }
    *host = best->host + SlashesForBackslashes(path.substr(best->programForm.size()));
    return true;
}

// Copies text into a caller's buffer the way the module and directory calls do.
DWORD CopyOut(const std::string& text, LPSTR buffer, DWORD size)
{
    if (!buffer || size == 0) {
        return 0;
    }
    DWORD n = static_cast<DWORD>(std::min<std::size_t>(text.size(), size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
    return n;
}

}  // namespace

std::string Win32HostPath(const char* path)
{
    std::string s = path ? path : "";
    std::string host;
    return FromRememberedFolder(s, &host) ? host : SlashesForBackslashes(std::move(s));
}

std::string Win32ModuleHostPath()
{
    {
        std::lock_guard lock(g_moduleMutex);
        if (!g_moduleFileOverride.empty()) {
            return g_moduleFileOverride;
        }
    }
    char buffer[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

void Win32SetModuleFileName(const std::string& path)
{
    std::lock_guard lock(g_moduleMutex);
    g_moduleFileOverride = path;
}

HMODULE GetModuleHandleA(LPCSTR moduleName)
{
    // Only the program's own module is known by a null name.
    static int self;
    return moduleName ? nullptr : reinterpret_cast<HMODULE>(&self);
}

DWORD GetModuleFileNameA(HMODULE, LPSTR fileName, DWORD size)
{
    std::string path = Win32ModuleHostPath();
    if (path.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    RememberFolders(path);
    path = ProgramForm(path);
    DWORD n = CopyOut(path, fileName, size);
    if (path.size() >= size) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    SetLastError(ERROR_SUCCESS);
    return n;
}

DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer)
{
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof(cwd))) {
        return 0;
    }
    RememberFolders(cwd);
    std::string path = ProgramForm(cwd);
    if (path.size() + 1 > size || !buffer) {
        return static_cast<DWORD>(path.size() + 1);  // the size the buffer needs
    }
    return CopyOut(path, buffer, size);
}

BOOL SetCurrentDirectoryA(LPCSTR path)
{
    if (!path) {
        return FALSE;
    }
    return chdir(Win32HostPath(path).c_str()) == 0 ? TRUE : FALSE;
}
