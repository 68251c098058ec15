/*
 * Gives one program a private PipeWire stack. The constructor makes a scratch folder, writes the
 * configuration and points this process's environment at that folder. Start then launches
 * dbus-daemon, pipewire, wireplumber and pipewire-pulse in that order, waiting for each to be
 * usable, loads a null sink, and only then sets PULSE_SINK. Query runs pactl with the environment
 * the children share and reads its output back from a file; StreamProperty parses that output.
 * Stop ends the four in the reverse order; the destructor also removes the folder.
 */
#include "tests/support/PipeWireServer.h"

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

constexpr const char* kSink = "pellmoor_null";

}  // namespace

PipeWireServer::PipeWireServer()
{
    char pattern[] = "/tmp/pipewire-test.XXXXXX";
    // mkdtemp fills in the X's of pattern in place and returns it, so root_ takes a copy of the
    // unique folder's path.
    root_ = mkdtemp(pattern);
    for (const char* d : {"home", "runtime", "config", "state"}) {
        fs::create_directory(fs::path(root_) / d);
        // Each folder gets owner-only permissions (0700), whatever the umask would have left.
        fs::permissions(fs::path(root_) / d, fs::perms::owner_all);
    }
    // The session manager's own configuration files are read from the system's folders; these,
    // read after them, switch off every monitor of the machine's devices.
    fs::create_directories(fs::path(root_) / "config/wireplumber/main.lua.d");
    fs::create_directories(fs::path(root_) / "config/wireplumber/bluetooth.lua.d");
    std::ofstream(root_ + "/config/wireplumber/main.lua.d/51-no-devices.lua")
        << "alsa_monitor.enabled = false\nv4l2_monitor.enabled = false\nlibcamera_monitor.enabled = false\n";
    std::ofstream(root_ + "/config/wireplumber/bluetooth.lua.d/51-no-devices.lua") << "bluez_monitor.enabled = false\n";
    // With autospawn off, a client that finds no server fails instead of starting a PulseAudio of
    // its own.
    std::ofstream(root_ + "/client.conf") << "autospawn = no\n";
    // These are set on the process itself, so this program and the children it starts all see the
    // scratch paths; Address() only needs root_, which is already set.
    const std::pair<const char*, std::string> vars[] = {
        {"HOME", root_ + "/home"},
        {"XDG_RUNTIME_DIR", root_ + "/runtime"},
        {"XDG_CONFIG_HOME", root_ + "/config"},
        {"XDG_STATE_HOME", root_ + "/state"},
        {"PULSE_RUNTIME_PATH", root_ + "/runtime/pulse"},
        {"PULSE_CLIENTCONFIG", root_ + "/client.conf"},
        {"PULSE_SERVER", Address()},
        {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + root_ + "/runtime/bus"},
    };
    for (const auto& [name, value] : vars) {
        setenv(name, value.c_str(), 1);
    }
    // Inherited values could point clients at another server or sink; PULSE_SINK is set again only
    // once Start has made the sink.
    unsetenv("PIPEWIRE_REMOTE");
    unsetenv("PULSE_SINK");
    env_ = ChildProcess::Environment({}, {"DISPLAY", "WAYLAND_DISPLAY"});
}

PipeWireServer::~PipeWireServer()
{
    Stop();
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(root_, ec);
}

std::string PipeWireServer::Address() const
{
    return "unix:" + root_ + "/runtime/pulse/native";
}

void PipeWireServer::Stop()
{
    // Stops the four in the reverse order of Start: the clients of pipewire first, the bus that
    // wireplumber uses last.
    pulse_.Stop();
    session_.Stop();
    pipewire_.Stop();
    bus_.Stop();
}

bool PipeWireServer::Start()
{
    // Polls up to 100 times, 50 ms apart (about 5 s), for a socket path to appear.
    auto waitFor = [](const std::string& path) {
        for (int i = 0; i < 100; ++i) {
            if (fs::exists(path)) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    };
    // wireplumber needs a session bus; this one is ours alone.
    if (!bus_.Start({"dbus-daemon", "--session", "--address=unix:path=" + root_ + "/runtime/bus", "--nofork",
                     "--nopidfile"},
                    env_, Log()) ||
        !waitFor(root_ + "/runtime/bus")) {
        error_ = "dbus-daemon did not start";
        return false;
    }
    // pipewire's socket pipewire-0 must exist before wireplumber and pipewire-pulse, which connect
    // to it, are started.
    if (!pipewire_.Start({"pipewire"}, env_, Log()) || !waitFor(root_ + "/runtime/pipewire-0")) {
        error_ = "pipewire did not start";
        return false;
    }
    // Neither of these is waited on by a file; the loop below polls the PulseAudio service
    // instead.
    if (!session_.Start({"wireplumber"}, env_, Log()) || !pulse_.Start({"pipewire-pulse"}, env_, Log())) {
        error_ = "wireplumber or pipewire-pulse could not be started";
        return false;
    }
    bool up = false;
    // Up to 100 tries 100 ms apart (about 10 s); each try first checks that wireplumber is still
    // running, so an early exit fails at once instead of after the whole wait.
    for (int i = 0; i < 100 && !up; ++i) {
        if (!session_.Running()) {
            error_ = "wireplumber ended";
            return false;
        }
        up = Query({"info"}).find("PipeWire") != std::string::npos;
        if (!up) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    if (!up) {
        error_ = "pipewire-pulse did not answer";
        return false;
    }
    // With no device there is no sink: a null one, which PipeWire's dummy driver runs, and the
    // process's streams sent to it by name.
    if (Query({"load-module", "module-null-sink", std::string("sink_name=") + kSink, "rate=44100", "channels=2"})
            .empty()) {
        // load-module prints the new module's number when it succeeds, so empty output is taken as
        // failure.
        error_ = "no null sink";
        return false;
    }
    // Set only now, after the sink exists.
    setenv("PULSE_SINK", kSink, 1);
    return true;
}

std::string PipeWireServer::Query(const std::vector<std::string>& args)
{
    std::vector<std::string> all{"pactl"};
    all.insert(all.end(), args.begin(), args.end());
    // Every call writes to the same file in the scratch folder and reads it back; pactl's exit
    // status is not checked, so a failed call returns whatever the file holds.
    std::string output = root_ + "/query.txt";
    ChildProcess::Run(all, env_, Log(), {.file = output});
    std::ifstream in(output);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string PipeWireServer::StreamProperty(const std::string& stream, const std::string& name)
{
    // pactl prints one block per stream, each opening with "Sink Input #N". Within a block, the
    // value of the property is kept, along with whether that block's media.name matches.
    std::istringstream in(Query({"list", "sink-inputs"}));
    std::string value;
    bool ours = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("Sink Input #", 0) == 0) {
            // Reaching the next block ends a matching block that has the value; a matching block
            // without the property is dropped, and the search goes on.
            if (ours && !value.empty()) {
                return value;
            }
            value.clear();
            ours = false;
        }
        std::string key = name + " = \"";
        std::size_t at = line.find(key);
        if (at != std::string::npos) {
            value = line.substr(at + key.size());
            // For the line node.latency = "1102/44100", the text after the key is 1102/44100" and
            // cutting at the quote leaves 1102/44100.
            value = value.substr(0, value.find('"'));
        }
        ours = ours || line.find("media.name = \"" + stream + "\"") != std::string::npos;
    }
    // Covers the last block, which no following header closes.
    return ours ? value : std::string{};
}
