// Every test program starts outside the desktop session it may have been started from: a test
// uses only the servers it starts itself, never the contributor's screen, sound server or
// session bus, so that no window, sound or key of a test reaches the contributor's programs and
// no test meets what the contributor runs. This runs before any other initialisation of the
// program (tests set up servers at namespace scope) and before main, once: the programs a test
// starts (helpers linked with this too) keep the environment the test gives them.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

// What points a program at a display, a sound server or a session bus.
constexpr const char* kSessionVariables[] = {
    "DISPLAY",          "WAYLAND_DISPLAY",     "WAYLAND_SOCKET",        "XAUTHORITY",
    "PULSE_SERVER",     "PULSE_SINK",          "PULSE_SOURCE",          "PULSE_RUNTIME_PATH",
    "PULSE_COOKIE",     "PIPEWIRE_REMOTE",     "PIPEWIRE_RUNTIME_DIR",  "DBUS_SESSION_BUS_ADDRESS",
    "DESKTOP_STARTUP_ID", "XDG_ACTIVATION_TOKEN", "GDK_BACKEND",
};

// Marks a process whose environment was made here, for the programs it starts.
constexpr const char* kMark = "PELLMOOR_TEST_SESSION";

// Plain storage: this runs before the program's objects are constructed.
char g_runtime[4096];
pid_t g_maker = 0;

void RemoveRuntime()
{
    // Only by the process that made it: a child that exits through exit() leaves it alone.
    if (g_runtime[0] && getpid() == g_maker) {
        std::error_code ignored;
        std::filesystem::remove_all(g_runtime, ignored);
    }
}

__attribute__((constructor(101))) void LeaveTheDesktopSession()
{
    if (getenv(kMark)) {
        return;
    }
    setenv(kMark, "1", 1);
    for (const char* name : kSessionVariables) {
        unsetenv(name);
    }
    // The runtime folder holds the session's sockets (wayland-0, pulse/native, bus): the
    // program gets an empty one of its own, which is also where the names it shares go.
    const char* temp = getenv("TMPDIR");
    std::snprintf(g_runtime, sizeof(g_runtime), "%s/test-session-XXXXXX", temp && *temp ? temp : "/tmp");
    if (!mkdtemp(g_runtime)) {
        g_runtime[0] = '\0';
        unsetenv("XDG_RUNTIME_DIR");
        return;
    }
    g_maker = getpid();
    std::atexit(RemoveRuntime);
    setenv("XDG_RUNTIME_DIR", g_runtime, 1);
    // Without a server to talk to, the sound library must not start one of its own on the
    // contributor's sound card: no sound server is what the tests meet unless they start one.
    char config[sizeof(g_runtime) + 32];
    std::snprintf(config, sizeof(config), "%s/pulse-client.conf", g_runtime);
    if (FILE* f = std::fopen(config, "w")) {
        std::fputs("autospawn = no\n", f);
        std::fclose(f);
        setenv("PULSE_CLIENTCONFIG", config, 1);
    }
}

}  // namespace
