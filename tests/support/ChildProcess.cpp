/*
 * Forks a child that runs a program with a prepared argument list and environment, ends with this
 * process through a parent-death signal, reads from /dev/null and writes to a descriptor, a file,
 * a log or this process's streams. The one child is held in pid_: Start first stops any earlier
 * child, Wait and Running reap it and reset pid_ to -1, and Stop sends SIGTERM and then SIGKILL.
 * Run is Start followed by Wait on a temporary, and Environment builds the env list that Start
 * takes.
 */
#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

extern char** environ;

ChildProcess::~ChildProcess()
{
    Stop();
}

bool ChildProcess::Start(const std::vector<std::string>& args, const std::vector<std::string>& env,
                         const std::string& log, const Output& output, const std::string& folder)
{
    // pid_ holds a single child, so starting again ends the earlier one first.
    Stop();
    // Everything the child needs is made before the fork: it only opens, duplicates and execs.
    std::vector<char*> argv;
    for (const auto& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    // The trailing null ends the list as exec requires; the pointers refer into args, which the
    // child keeps until it execs.
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const auto& e : env) {
        envp.push_back(const_cast<char*>(e.c_str()));
    }
    envp.push_back(nullptr);
    // Taken before the fork, so that the child can tell whether it has been handed to another
    // parent already.
    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The parent may have ended before the line above took effect.
        if (getppid() != parent) {
            _exit(127);
        }
        // Standard input comes from /dev/null, so the program reads nothing.
        int in = open("/dev/null", O_RDONLY);
        int err = log.empty() ? 2 : open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        // Chosen in this order: a given descriptor, then a file truncated afresh, then this
        // process's output when no log is named, else the log again. With Output{} and log
        // "run.log", output and errors are both appended to run.log.
        int out = output.fd >= 0          ? output.fd
                  : !output.file.empty() ? open(output.file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)
                  : log.empty()          ? 1
                                         : open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        // Each failure ends the child with 127, the same status as a failed exec, so Wait reports
        // both alike.
        if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 ||
            (!folder.empty() && chdir(folder.c_str()) != 0)) {
            _exit(127);
        }
        // Once duplicated onto 1 the given descriptor is not needed in the child; 0 to 2 are left
        // open as the standard streams.
        if (output.fd > 2) {
            close(output.fd);
        }
        execvpe(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    // On a failed fork pid_ becomes -1, so Running and Wait report the child as never started.
    pid_ = pid;
    return pid > 0;
}

bool ChildProcess::Start(const std::vector<std::string>& args, const std::vector<std::string>& env,
                         const std::string& log)
{
    return Start(args, env, log, Output{});
}

int ChildProcess::Wait()
{
    if (pid_ <= 0) {
        return -1;
    }
    int status = 0;
    pid_t got = waitpid(pid_, &status, 0);
    // Cleared whatever waitpid returned, so a second Wait gives -1; a child ended by a signal also
    // gives -1, since WIFEXITED is false.
    pid_ = -1;
    return got > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool ChildProcess::Running()
{
    // With WNOHANG, 0 means still running; an ended child is reaped here, losing its status, and
    // an error clears pid_ too.
    if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) != 0) {
        pid_ = -1;
    }
    return pid_ > 0;
}

bool ChildProcess::WaitUntil(const std::function<bool()>& ready, int tries)
{
    for (int i = 0; i < tries; ++i) {
        if (ready()) {
            return true;
        }
        // Checked after ready(), so a condition that holds just as the program ends still counts.
        if (!Running()) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
}

void ChildProcess::Signal(int signal)
{
    if (pid_ > 0) {
        kill(pid_, signal);
    }
}

void ChildProcess::Stop()
{
    if (pid_ <= 0) {
        return;
    }
    kill(pid_, SIGTERM);
    // 300 polls 10 ms apart give about three seconds before SIGKILL; the blocking waitpid that
    // follows reaps the child.
    for (int i = 0; i < 300; ++i) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

int ChildProcess::Run(const std::vector<std::string>& args, const std::vector<std::string>& env,
                      const std::string& log, const Output& output)
{
    ChildProcess child;
    // After Wait, pid_ is -1, so the temporary's destructor stops nothing.
    return child.Start(args, env, log, output) ? child.Wait() : -1;
}

int ChildProcess::Run(const std::vector<std::string>& args, const std::vector<std::string>& env,
                      const std::string& log)
{
    return Run(args, env, log, Output{});
}

std::vector<std::string> ChildProcess::Environment(const std::vector<std::pair<std::string, std::string>>& set,
                                                   const std::vector<std::string>& drop)
{
    std::vector<std::string> out;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        // The name is the text before the first '='; an entry without one is its own name.
        std::string name = entry.substr(0, entry.find('='));
        // A variable being set is left out of the copy as well, so it appears once: with A=0 in
        // the environment and {A, 1} to set, A=0 is dropped and A=1 is appended at the end.
        bool gone = std::find(drop.begin(), drop.end(), name) != drop.end() ||
                    std::any_of(set.begin(), set.end(), [&](const auto& v) { return v.first == name; });
        if (!gone) {
            out.push_back(entry);
        }
    }
    for (const auto& [name, value] : set) {
        out.push_back(name + "=" + value);
    }
    return out;
}
