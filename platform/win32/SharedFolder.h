#pragma once
// The folder shared by the processes of one user (the named mutexes' lock files, the published
// windows and their request sockets). It is a folder of the user's own that nobody else may
// write to, in a place where nobody else can rename it or make its name first: the runtime
// folder, else the user's cache folder, else /tmp. It is opened once and every file in it is
// reached through that descriptor, so that nothing done to its path afterwards can send a
// write anywhere else.
#include <string>

namespace win32 {

// The descriptor of the folder, or -1 when none could be had.
int SharedFolderFd();
// Its path as it was opened (for messages and tests); empty when there is none.
std::string SharedFolder();
// Why there is none: each place tried and what was wrong with it.
std::string SharedFolderProblem();
// A path for socket calls that reaches the file of that name in the folder itself, whatever
// became of the folder's own path; empty when there is no folder or the name does not fit.
std::string SocketPathInSharedFolder(const std::string& name);

}  // namespace win32
