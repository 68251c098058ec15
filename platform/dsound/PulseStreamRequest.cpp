#include "platform/dsound/PulseStreamRequest.h"

#include <cstdint>
#include <cstring>

namespace {

// The latency asked of the server's own side: what a new sound, written into the queue just
// behind it, waits beyond the game's own frame. PipeWire runs its whole graph in cycles of the
// shortest latency a stream asks for, at most a power of two of frames: 25 ms lets it keep its
// usual 1024 frames at 44.1 and at 48 kHz, where a few milliseconds would make every client of
// the desktop run in cycles of 256 frames. PulseAudio gives the latency to the game's sink alone,
// whose timer-driven scheduling holds a few milliseconds well: there 25 ms would only make every
// new sound come 20 ms later.
constexpr int kPipeWireServerMs = 25;
constexpr int kPulseAudioServerMs = 5;

std::uint32_t Bytes(int ms, const pa_sample_spec& spec)
{
    return static_cast<std::uint32_t>(pa_usec_to_bytes(static_cast<pa_usec_t>(ms) * PA_USEC_PER_MSEC, &spec));
}

}  // namespace

PulseStreamRequest PlaybackStreamRequest(const pa_sample_spec& spec, int queueMs, PulseServerKind server)
{
    int serverMs = server == PulseServerKind::PipeWire ? kPipeWireServerMs : kPulseAudioServerMs;
    PulseStreamRequest r{};
    r.attr.maxlength = static_cast<std::uint32_t>(-1);
    r.attr.tlength = Bytes(queueMs, spec);
    r.attr.prebuf = static_cast<std::uint32_t>(-1);
    r.attr.minreq = Bytes(queueMs / 2 - serverMs, spec);
    r.attr.fragsize = static_cast<std::uint32_t>(-1);
    r.flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_INTERPOLATE_TIMING |
                                             PA_STREAM_AUTO_TIMING_UPDATE);
    return r;
}

PulseServerKind PulseServerKindOf(const char* serverName)
{
    return serverName && std::strstr(serverName, "PipeWire") ? PulseServerKind::PipeWire : PulseServerKind::PulseAudio;
}
