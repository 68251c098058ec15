#pragma once
// Tones for the output tests: buffers and a stream that hold sines, and how strongly a recording
// holds a sine of a given period.
#include <cstdint>
#include <vector>

#include "platform/dsound/AudioSource.h"
#include "platform/dsound/DSound.h"

constexpr int kToneRate = 44100;

// A 16-bit mono buffer holding a sine of the given period in frames (amplitude 8000).
IDirectSoundBuffer* SineBuffer(IDirectSound* sound, int period, int frames);

// A stream as the music synthesiser is one: it runs on with every render and is never rendered
// twice. A sine of the period, at the amplitude, on both sides.
class ToneStream : public AudioSource {
public:
    ToneStream(int period, float amplitude) : period_(period), amplitude_(amplitude) {}
    void MixInto(float* out, int frames, int rate, long long first) override;

private:
    int period_;
    float amplitude_;
    long long played_ = 0;
};

// How strongly each window of windowFrames frames (left channel) holds a sine of `period`
// frames, and at which phase.
struct ToneWindow {
    double amplitude, phase;
};
std::vector<ToneWindow> AnalyseTone(const std::vector<std::int16_t>& samples, int period, int windowFrames);
// How many windows of 100 frames hold a sine of `period` frames at about its full strength.
int Holding(const std::vector<std::int16_t>& samples, int period, double full);
