#pragma once
// Waiting for a desktop to settle: a window manager or compositor carries requests out in its own
// time, so a test looks again until nothing is wrong any more.
#include <chrono>
#include <string>
#include <thread>

// Calls faults() until it finds nothing (an empty text) or the time has passed; the last faults
// found.
template <typename Faults>
std::string Settled(Faults faults, std::chrono::seconds time = std::chrono::seconds(10))
{
    std::string found;
    for (auto end = std::chrono::steady_clock::now() + time; std::chrono::steady_clock::now() < end;) {
        found = faults();
        if (found.empty()) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return found;
}
