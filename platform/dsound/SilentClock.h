#pragma once
// Runs a source's timeline at the pace of the clock while no device takes its sound, so that the
// game's sound stays where the game is: a sound started meanwhile has run its course, the music
// has gone on, when a device plays again.
#include <chrono>
#include <vector>

#include "platform/dsound/FrameSource.h"

class SilentClock {
public:
    explicit SilentClock(FrameSource& source) : source_(source) {}

    // The clock runs from now on, at the rate.
    void Start(int rate);
    // Renders, into nothing, the frames that are due by now. After a long pause (the process
    // stopped, say) no more than a second is made up.
    void CatchUp();

private:
    using Clock = std::chrono::steady_clock;

    FrameSource& source_;
    int rate_ = 44100;
    Clock::time_point since_{};
    long long done_ = 0;
    std::vector<float> scratch_;
};
