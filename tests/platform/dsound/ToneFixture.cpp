/*
 * Makes the sine material the output tests play and measures how much of it a recording holds.
 * SineBuffer fills a mono 16-bit DirectSound buffer once with a looping-ready sine. ToneStream
 * adds a running sine into a stereo float mix on every call, carrying its place over in played_ so
 * that renders join without a jump. AnalyseTone correlates each window of a recording's left
 * channel with a cosine and a sine of the period, and Holding counts the 100-frame windows whose
 * amplitude passes 60% of a given full level.
 */
#include "tests/platform/dsound/ToneFixture.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

}  // namespace

IDirectSoundBuffer* SineBuffer(IDirectSound* sound, int period, int frames)
{
    WAVEFORMATEX f{};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = 1;
    f.nSamplesPerSec = kToneRate;
    f.wBitsPerSample = 16;
    f.nBlockAlign = 2;
    f.nAvgBytesPerSec = kToneRate * 2;
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof(desc);
    // Each mono 16-bit frame is two bytes, so 4410 frames give 8820 bytes, a tenth of a second at
    // kToneRate.
    desc.dwBufferBytes = static_cast<DWORD>(frames * 2);
    desc.lpwfxFormat = &f;
    IDirectSoundBuffer* buffer = nullptr;
    if (sound->CreateSoundBuffer(&desc, &buffer, nullptr) != DS_OK) {
        return nullptr;
    }
    void* p1;
    void* p2;
    DWORD n1, n2;
    buffer->Lock(0, desc.dwBufferBytes, &p1, &n1, &p2, &n2, 0);
    auto* s = static_cast<std::int16_t*>(p1);
    for (int i = 0; i < frames; ++i) {
        // 8000 is about 0.244 of full scale, the level the tests compare against as 8000 /
        // 32768.0.
        s[i] = static_cast<std::int16_t>(std::lround(8000 * std::sin(2 * kPi * i / period)));
    }
    buffer->Unlock(p1, n1, p2, n2);
    return buffer;
}

void ToneStream::MixInto(float* out, int frames, int, long long)
{
    for (int i = 0; i < frames; ++i, ++played_) {
        // Taking played_ modulo period_ keeps the sine's argument small however long the stream
        // runs; the value is added to what other sources already put in out.
        float v = amplitude_ * static_cast<float>(std::sin(2 * kPi * static_cast<double>(played_ % period_) / period_));
        out[2 * i] += v;
        out[2 * i + 1] += v;
    }
}

std::vector<ToneWindow> AnalyseTone(const std::vector<std::int16_t>& s, int period, int windowFrames)
{
    std::vector<ToneWindow> out;
    // The recording is interleaved stereo, so it holds size / 2 frames; a window left incomplete
    // at the end is dropped.
    for (std::size_t start = 0; start + windowFrames <= s.size() / 2; start += windowFrames) {
        double c = 0, q = 0;
        for (int i = 0; i < windowFrames; ++i) {
            double v = s[2 * (start + i)] / 32768.0;
            c += v * std::cos(2 * kPi * i / period);
            q += v * std::sin(2 * kPi * i / period);
        }
        // Over whole periods the correlation of a sine of amplitude A sums to A * N / 2, hence the
        // factor 2 / N: the 8000-amplitude buffer reads back near 0.244.
        out.push_back({2 * std::hypot(c, q) / windowFrames, std::atan2(c, q)});
    }
    return out;
}

int Holding(const std::vector<std::int16_t>& samples, int period, double full)
{
    int n = 0;
    for (const ToneWindow& w : AnalyseTone(samples, period, 100)) {
        // With full = 0.25, for instance, a window counts above 0.15.
        n += w.amplitude > full * 0.6;
    }
    return n;
}
