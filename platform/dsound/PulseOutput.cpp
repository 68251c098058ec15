#include "platform/dsound/PulseOutput.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <mutex>

#include "platform/dsound/PulseStreamRequest.h"

namespace {

constexpr int kFrameBytes = 2 * sizeof(float);
constexpr std::size_t kPieceFrames = 1024;
// While the stream does not play: how often the sound is run on the clock and a connection is
// looked after.
constexpr int kTickMs = 50;

}  // namespace

PulseOutput::PulseOutput(FrameSource& source) : source_(source), silent_(source) {}

PulseOutput::~PulseOutput()
{
    Close();
}

bool PulseOutput::Open(int rate)
{
    rate_ = rate;
    buffer_.resize(static_cast<std::size_t>(source_.KeptFrames()) * 2);
    wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    loop_ = pa_threaded_mainloop_new();
    if (wakeFd_ < 0 || !loop_) {
        Close();
        return false;
    }
    api_ = pa_threaded_mainloop_get_api(loop_);
    wakeEvent_ = api_->io_new(api_, wakeFd_, PA_IO_EVENT_INPUT, &PulseOutput::OnWake, this);
    // The first tick, at once, connects: everything of the connection happens on the mainloop's
    // thread.
    struct timeval now;
    pa_gettimeofday(&now);
    tick_ = api_->time_new(api_, &now, &PulseOutput::OnTick, this);
    silent_.Start(rate);
    opening_ = true;
    if (!wakeEvent_ || !tick_ || pa_threaded_mainloop_start(loop_) < 0) {
        Close();
        return false;
    }
    started_ = true;
    // A moment for the stream to come up, but never the wait for a server that has stopped
    // answering.
    {
        std::unique_lock lock(stateMutex_);
        stateChanged_.wait_for(lock, std::chrono::milliseconds(kAnswerMs),
                               [this] { return playing_.load() || refused_.load(); });
    }
    opening_ = false;
    if (refused_ && !playing_) {
        Close();
        return false;
    }
    return true;
}

void PulseOutput::Close()
{
    if (started_) {
        // The connection is taken down on its own thread, then the thread ends.
        closing_ = true;
        Wake();
        {
            std::unique_lock lock(stateMutex_);
            stateChanged_.wait_for(lock, std::chrono::seconds(5), [this] { return closed_.load(); });
        }
        pa_threaded_mainloop_stop(loop_);
        started_ = false;
    }
    if (wakeEvent_) {
        api_->io_free(wakeEvent_);
        wakeEvent_ = nullptr;
    }
    if (tick_) {
        api_->time_free(tick_);
        tick_ = nullptr;
    }
    if (loop_) {
        pa_threaded_mainloop_free(loop_);
        loop_ = nullptr;
    }
    if (wakeFd_ >= 0) {
        close(wakeFd_);
        wakeFd_ = -1;
    }
}

void PulseOutput::Notify()
{
    std::lock_guard lock(stateMutex_);
    stateChanged_.notify_all();
}

void PulseOutput::Connect()
{
    pa_proplist* props = pa_proplist_new();
    pa_proplist_sets(props, PA_PROP_MEDIA_ROLE, "game");
    context_ = pa_context_new_with_proplist(api_, "Pellmoor", props);
    pa_proplist_free(props);
    if (!context_) {
        retryAt_ = Clock::now() + std::chrono::milliseconds(kRetryMs);
        return;
    }
    pa_context_set_state_callback(context_, &PulseOutput::OnContextState, this);
    // No server of our own is started: without one running, the SDL device is used instead.
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        if (opening_ && !heard_) {
            refused_ = true;
        }
        Lost();
    }
}

void PulseOutput::StartStream()
{
    pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, static_cast<std::uint32_t>(rate_), 2};
    pa_channel_map map;
    pa_channel_map_init_stereo(&map);
    pa_stream* stream = pa_stream_new(context_, "Pellmoor", &spec, &map);
    if (!stream) {
        Lost();
        return;
    }
    stream_ = stream;
    streamSince_ = Clock::now();
    pa_stream_set_state_callback(stream, &PulseOutput::OnStreamState, this);
    pa_stream_set_write_callback(stream, &PulseOutput::OnWrite, this);
    PulseStreamRequest request = PlaybackStreamRequest(spec, kQueueMs, server_);
    if (pa_stream_connect_playback(stream, nullptr, &request.attr, request.flags, nullptr, nullptr) < 0) {
        Lost();
    }
}

// The connection or the stream broke, or could not be made: the sound goes on on the clock, and
// the next tick takes the rest down and tries again a little later. Not done here: this runs
// inside the broken object's own callbacks.
void PulseOutput::Lost()
{
    if (playing_.exchange(false)) {
        silent_.Start(rate_);
    }
    if (!dropping_) {
        dropping_ = true;
        Tick(0);
    }
}

void PulseOutput::Drop()
{
    if (asking_) {
        pa_operation_cancel(asking_);
        pa_operation_unref(asking_);
        asking_ = nullptr;
    }
    if (stream_) {
        pa_stream_set_state_callback(stream_, nullptr, nullptr);
        pa_stream_set_write_callback(stream_, nullptr, nullptr);
        pa_stream_disconnect(stream_);
        pa_stream_unref(stream_);
        stream_ = nullptr;
    }
    if (context_) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        context_ = nullptr;
    }
}

void PulseOutput::Tick(int ms)
{
    struct timeval at;
    pa_gettimeofday(&at);
    pa_timeval_add(&at, static_cast<pa_usec_t>(ms) * PA_USEC_PER_MSEC);
    api_->time_restart(tick_, &at);
}

void PulseOutput::OnTick(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self)
{
    auto* out = static_cast<PulseOutput*>(self);
    if (out->closing_) {
        return;
    }
    if (out->dropping_) {
        out->dropping_ = false;
        out->Drop();
        out->retryAt_ = Clock::now() + std::chrono::milliseconds(kRetryMs);
    }
    if (!out->playing_) {
        out->silent_.CatchUp();
        if ((out->stream_ || out->asking_) && !out->dropping_ &&
            Clock::now() - out->streamSince_ >= std::chrono::milliseconds(kStreamWaitMs)) {
            out->Lost();
        }
        // A first connection refused while opening is the answer: there is no server.
        bool noServer = out->opening_ && out->refused_;
        if (!out->context_ && !noServer && Clock::now() >= out->retryAt_) {
            out->Connect();
        }
        // Stopped once the stream plays; a loss starts it again.
        out->Tick(kTickMs);
    }
    out->Notify();
}

void PulseOutput::Wake()
{
    if (wakeFd_ >= 0) {
        std::uint64_t one = 1;
        // Non-blocking: a counter already raised wakes the loop all the same.
        [[maybe_unused]] ssize_t n = write(wakeFd_, &one, sizeof(one));
    }
}

void PulseOutput::OnContextState(pa_context* context, void* self)
{
    auto* out = static_cast<PulseOutput*>(self);
    pa_context_state_t state = pa_context_get_state(context);
    if (state == PA_CONTEXT_READY) {
        out->heard_ = true;
        // The stream's request depends on the server; a server that stops answering here is
        // given up on as one whose stream does not start.
        out->streamSince_ = Clock::now();
        out->asking_ = pa_context_get_server_info(context, &PulseOutput::OnServerInfo, out);
        if (!out->asking_) {
            out->StartStream();
        }
    } else if (!PA_CONTEXT_IS_GOOD(state)) {
        if (out->opening_ && !out->heard_) {
            out->refused_ = true;
        }
        out->Lost();
    }
    out->Notify();
}

void PulseOutput::OnServerInfo(pa_context*, const pa_server_info* info, void* self)
{
    auto* out = static_cast<PulseOutput*>(self);
    if (out->asking_) {
        pa_operation_unref(out->asking_);
        out->asking_ = nullptr;
    }
    out->server_ = PulseServerKindOf(info ? info->server_name : nullptr);
    out->StartStream();
}

void PulseOutput::OnStreamState(pa_stream* stream, void* self)
{
    auto* out = static_cast<PulseOutput*>(self);
    pa_stream_state_t state = pa_stream_get_state(stream);
    if (state == PA_STREAM_READY) {
        out->playing_ = true;
    } else if (!PA_STREAM_IS_GOOD(state)) {
        out->Lost();
    }
    out->Notify();
}

void PulseOutput::OnWake(pa_mainloop_api*, pa_io_event*, int fd, pa_io_event_flags_t, void* self)
{
    std::uint64_t count;
    [[maybe_unused]] ssize_t n = read(fd, &count, sizeof(count));
    auto* out = static_cast<PulseOutput*>(self);
    if (out->closing_) {
        if (!out->closed_) {
            out->Drop();
            out->playing_ = false;
            out->api_->time_restart(out->tick_, nullptr);
            out->closed_ = true;
            out->Notify();
        }
        return;
    }
    std::lock_guard lock(out->source_.Mutex());
    out->PlaceChanges();
}

void PulseOutput::OnWrite(pa_stream* stream, size_t bytes, void* self)
{
    static_cast<PulseOutput*>(self)->Fill(stream, bytes);
}

// With the source's lock held, on the mainloop thread.
void PulseOutput::PlaceChanges()
{
    pa_stream* stream = stream_;
    if (!source_.ChangesAsked() || !stream || !playing_) {
        return;  // without a stream the silent clock settles the change
    }
    // What is queued in the stream is ours to replace; what the sink holds already is not.
    pa_usec_t latency = 0;
    int negative = 0;
    const pa_timing_info* timing = pa_stream_get_timing_info(stream);
    if (!timing || pa_stream_get_latency(stream, &latency, &negative) < 0) {
        return;  // no timing yet: the change waits for the end of the queue
    }
    pa_usec_t sink = timing->sink_usec;
    long long queued = negative || latency <= sink
                           ? 0
                           : static_cast<long long>(static_cast<double>(latency - sink) * rate_ / PA_USEC_PER_SEC);
    long long end = source_.RenderedFrames();
    long long from = end - queued + LeadFrames();
    if (from >= end) {
        return;
    }
    int frames = source_.Rerender(buffer_.data(), from);
    if (frames > 0) {
        std::int64_t back = -static_cast<std::int64_t>(frames) * kFrameBytes;
        pa_stream_write(stream, buffer_.data(), static_cast<size_t>(frames) * kFrameBytes, nullptr, back,
                        PA_SEEK_RELATIVE);
    }
}

void PulseOutput::Fill(pa_stream* stream, size_t bytes)
{
    // In pieces, each under the source's lock of its own, so that a play request of the game
    // waits for one piece at most.
    std::size_t frames = bytes / kFrameBytes;
    while (frames > 0) {
        int n = static_cast<int>(std::min<std::size_t>(frames, kPieceFrames));
        {
            std::lock_guard lock(source_.Mutex());
            // A change asked for just now goes near the speaker, not behind the queue about to
            // grow.
            PlaceChanges();
            source_.Render(buffer_.data(), n);
        }
        if (pa_stream_write(stream, buffer_.data(), static_cast<size_t>(n) * kFrameBytes, nullptr, 0,
                            PA_SEEK_RELATIVE) < 0) {
            Lost();
            return;
        }
        frames -= static_cast<std::size_t>(n);
    }
}
