#include "platform/dsound/SilentClock.h"

#include <algorithm>

namespace {

// Each piece under the source's lock of its own, so that a play request waits for one at most.
constexpr int kPieceFrames = 1024;

}  // namespace

void SilentClock::Start(int rate)
{
    rate_ = rate;
    since_ = Clock::now();
    done_ = 0;
}

void SilentClock::CatchUp()
{
    auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - since_).count();
    long long due = elapsed * rate_ / 1000000 - done_;
    if (due > rate_) {
        done_ += due - rate_;
        due = rate_;
    }
    scratch_.resize(static_cast<std::size_t>(kPieceFrames) * 2);
    while (due > 0) {
        int n = static_cast<int>(std::min<long long>(due, kPieceFrames));
        source_.Render(scratch_.data(), n);
        done_ += n;
        due -= n;
    }
}
