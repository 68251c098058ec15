#pragma once
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"

// A private PipeWire with its session manager and its PulseAudio service, for one test or
// benchmark program: a message bus, pipewire, wireplumber and pipewire-pulse, with their sockets,
// configuration and state in a scratch folder. The session manager's device monitors are off, so
// it takes no sound card, camera or Bluetooth device of the machine; the graph runs on PipeWire's
// own dummy driver, into a null sink that the process's streams are sent to. The process's own environment is pointed at the PulseAudio service (server,
// home, runtime folder, bus), as SoundServer does for PulseAudio.
class PipeWireServer {
public:
    // Everything in a scratch folder of its own, removed at the end.
    PipeWireServer();
    ~PipeWireServer();
    PipeWireServer(const PipeWireServer&) = delete;
    PipeWireServer& operator=(const PipeWireServer&) = delete;

    // Starts the four and waits until the PulseAudio service answers and the session manager
    // links streams; false (with the reason in Error()) when they do not come up.
    bool Start();
    void Stop();
    const std::string& Error() const { return error_; }
    // The PulseAudio service's address ("unix:<folder>/runtime/pulse/native").
    std::string Address() const;

    // What pactl prints for those arguments, e.g. {"list", "sink-inputs"}.
    std::string Query(const std::vector<std::string>& args);
    // The value of a property of the stream of that media name in `pactl list sink-inputs`, e.g.
    // "node.latency" gives "1102/44100" (without the quotes); empty when there is none.
    std::string StreamProperty(const std::string& stream, const std::string& name);
    std::string Log() const { return root_ + "/log.txt"; }

private:
    std::string root_;
    std::string error_;
    std::vector<std::string> env_;
    ChildProcess bus_;
    ChildProcess pipewire_;
    ChildProcess session_;
    ChildProcess pulse_;
};
