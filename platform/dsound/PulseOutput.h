#pragma once
// The mixer's output through a PulseAudio server (or a server that speaks its protocol): one
// playback stream that keeps a deep queue in the server, so that neither the game nor the server
// has to be scheduled on time for every block, and a play change written into that queue close
// to what is being heard.
//
// The output outlives its server: when the connection breaks (the server restarted or ended) it
// connects again, calmly, until a server answers, and plays on from where the sound has got to;
// meanwhile the sound runs on the clock into nothing. All of it happens on the output's own
// thread; whoever plays sounds sees none of it.
#include <pulse/pulseaudio.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "platform/dsound/FrameSource.h"
#include "platform/dsound/PulseStreamRequest.h"
#include "platform/dsound/SilentClock.h"

class PulseOutput {
public:
    // Sound queued ahead of the speaker, at most: the server keeps a little of it on its own
    // side and asks for the rest in pieces small enough that half of it is always queued, so a
    // stall of the process or the server of less than half is not heard.
    static constexpr int kQueueMs = 300;
    // How far beyond the frame being heard a new sound is written: what it takes the server to
    // take the write in and turn back what it had already rendered.
    static constexpr int kLeadMs = 10;
    // How long opening waits for a server that accepts the connection but is slow to answer
    // before the output starts without sound; it takes the sound up when the server answers.
    static constexpr int kAnswerMs = 1500;
    // The pause between two attempts to reach a server.
    static constexpr int kRetryMs = 500;
    // A stream the server has taken but not started by then is made again: a server whose
    // session manager came up later leaves a stream that waited for it unplayed.
    static constexpr int kStreamWaitMs = 3000;

    explicit PulseOutput(FrameSource& source);
    ~PulseOutput();
    PulseOutput(const PulseOutput&) = delete;
    PulseOutput& operator=(const PulseOutput&) = delete;

    // Connects to the server and starts the stream at the rate. False when there is no server
    // (nothing listens, or the connection is refused); true when the stream plays, and also when
    // a server is there but has not answered within kAnswerMs: the output then runs silent and
    // plays once it does.
    bool Open(int rate);
    // A sound started or stopped: place it into the queue at once (any thread; takes no lock).
    void Wake();
    // The stream runs in a server.
    bool Playing() const { return playing_.load(); }
    int LeadFrames() const { return LeadFramesAt(rate_); }
    static int LeadFramesAt(int rate) { return rate * kLeadMs / 1000; }

private:
    using Clock = std::chrono::steady_clock;

    static void OnContextState(pa_context* context, void* self);
    static void OnServerInfo(pa_context* context, const pa_server_info* info, void* self);
    static void OnStreamState(pa_stream* stream, void* self);
    static void OnWrite(pa_stream* stream, size_t bytes, void* self);
    static void OnWake(pa_mainloop_api* api, pa_io_event* event, int fd, pa_io_event_flags_t flags, void* self);
    static void OnTick(pa_mainloop_api* api, pa_time_event* event, const struct timeval* tv, void* self);
    void Close();
    // Wakes Open and Close, which wait for the mainloop thread.
    void Notify();
    // On the mainloop thread, with its lock held.
    void Connect();
    void StartStream();
    void Lost();
    void Drop();
    void Tick(int ms);
    void PlaceChanges();
    void Fill(pa_stream* stream, size_t bytes);

    FrameSource& source_;
    // Made before the mainloop thread starts and only read afterwards.
    pa_threaded_mainloop* loop_ = nullptr;
    pa_mainloop_api* api_ = nullptr;
    pa_io_event* wakeEvent_ = nullptr;
    pa_time_event* tick_ = nullptr;
    int wakeFd_ = -1;
    int rate_ = 44100;
    bool started_ = false;
    // What Open and Close learn from the mainloop thread.
    std::mutex stateMutex_;
    std::condition_variable stateChanged_;
    std::atomic<bool> playing_{false};
    std::atomic<bool> opening_{false};
    std::atomic<bool> refused_{false};  // while opening, a connection failed and no server had answered
    std::atomic<bool> closing_{false};
    std::atomic<bool> closed_{false};
    // The mainloop thread's alone: the connection of the moment and its stream (null between
    // attempts), and how they go.
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    pa_operation* asking_ = nullptr;  // which server it is, asked before the stream is made
    PulseServerKind server_ = PulseServerKind::PulseAudio;
    bool heard_ = false;     // a server has answered since Open
    bool dropping_ = false;  // the connection broke; taken down on the next tick
    Clock::time_point retryAt_{};
    Clock::time_point streamSince_{};
    SilentClock silent_;
    std::vector<float> buffer_;
};
