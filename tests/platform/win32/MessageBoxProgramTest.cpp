// The box program's run as MessageBoxA sees it: a box whose owner window goes while it waits for
// an answer is closed with it, so that the waiting thread goes on (a game that quits meanwhile
// must not wait for an answer nobody gives).
#include <gtest/gtest.h>

#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/win32/MessageBoxProgram.h"

namespace fs = std::filesystem;

namespace {

TEST(MessageBoxProgramTest, ABoxWhoseOwnerGoesIsClosedWithItAndOnlyThen)
{
    char pattern[] = "/tmp/message-box-program-XXXXXX";
    const fs::path folder = mkdtemp(pattern);
    // A box nobody answers: it stays up until it is ended.
    std::ofstream(folder / "MessageBox") << "#!/bin/sh\nexec sleep 60\n";
    fs::permissions(folder / "MessageBox", fs::perms::owner_all);
    MessageBoxProgram program((folder / "MessageBox").string());

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    std::atomic<int> asked{0};
    bool closed = program.Show("エラー", "text", 0, [&] {
        ++asked;
        return Clock::now() - start > std::chrono::milliseconds(1000);
    });
    auto waited = Clock::now() - start;
    EXPECT_TRUE(closed) << "the box counts as closed";
    EXPECT_GE(waited, std::chrono::milliseconds(1000)) << "the box stayed up while its owner was there";
    EXPECT_LT(waited, std::chrono::seconds(10)) << "the box went soon after its owner";
    EXPECT_GE(asked.load(), 2);
    fs::remove_all(folder);
}

}  // namespace
