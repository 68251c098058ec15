#pragma once
// The buffer attributes and flags of the mixer's playback stream. The whole latency asked for is
// the queue; the server takes part of it as the latency of its own side (the sink, or PipeWire's
// graph, whose cycle follows the shortest latency any stream asks for) and keeps the rest in the
// stream's queue, which it asks to have topped up in large pieces. With these flags both
// PulseAudio and PipeWire's PulseAudio service make the server's side
// (tlength - 2 * minreq) / 2. A new sound is placed just behind what that side holds, so it is
// kept short where only the game's sink pays for it, and long enough for PipeWire's usual cycle
// where the whole desktop's graph would run at the game's latency.
#include <pulse/def.h>
#include <pulse/sample.h>
#include <pulse/timeval.h>

struct PulseStreamRequest {
    pa_buffer_attr attr;
    pa_stream_flags_t flags;
};

// Which server runs the stream: PulseAudio's own, or PipeWire's PulseAudio service.
enum class PulseServerKind { PulseAudio, PipeWire };

// For a queue of queueMs ahead of the speaker, in the stream's sample format.
PulseStreamRequest PlaybackStreamRequest(const pa_sample_spec& spec, int queueMs, PulseServerKind server);
// The kind of server from the name it gives of itself ("PulseAudio (on PipeWire 0.3.65)").
PulseServerKind PulseServerKindOf(const char* serverName);
