#pragma once
// What an output needs of the sound it plays: a timeline of frames rendered once, in order, and
// the last of them rendered again with the play changes asked for since. The mixer is one; an
// output knows nothing else of it.
#include <mutex>

class FrameSource {
public:
    virtual ~FrameSource() = default;

    // Held while an output renders a piece or places changes into what it has queued, so that the
    // timeline does not move between its reading and its writing.
    virtual std::recursive_mutex& Mutex() = 0;
    // Renders the next frames of the timeline (interleaved stereo float).
    virtual void Render(float* out, int frames) = 0;
    // Play changes wait to be placed into frames already rendered.
    virtual bool ChangesAsked() const = 0;
    // Frames rendered so far; the next render starts here. Under the lock.
    virtual long long RenderedFrames() const = 0;
    // Renders again the frames from `from` to the end of what was rendered, with the changes asked
    // for placed at `from`; how many (0 when `from` is no longer kept).
    virtual int Rerender(float* out, long long from) = 0;
    // How far back Rerender reaches: the frames an output's buffer for it must hold.
    virtual int KeptFrames() const = 0;
};
