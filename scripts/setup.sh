#!/usr/bin/env bash
# Installs the Debian packages that are missing for one of two uses:
#   scripts/setup.sh play   what building and running the program folder needs (scripts/play.sh)
#   scripts/setup.sh test   that and what the tests, sanitizers, fuzzing and benchmarks need
#                           (scripts/test.sh, scripts/fuzz.sh; also the default)
set -euo pipefail

use="${1:-test}"

# The compiler and build tools, the libraries brackle, Config and the asset generator link, and
# what the game reads at run time: the fonts, the soundfont and the OpenGL drivers.
play_packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-ttf-dev
  libgl1-mesa-dev libgl1-mesa-dri
  libjpeg-dev libpng-dev zlib1g-dev
  libfontconfig-dev fonts-ipafont-gothic fonts-dejavu-core
  libfluidsynth-dev timgm6mb-soundfont
  libgtk-3-dev libcairo2-dev libassimp-dev
  # The window manager is asked about frames and full screen through Xlib, and sound goes to a
  # running sound server through its own client library.
  libx11-dev libpulse-dev
  # The title bar and frame SDL draws around the window on a Wayland desktop that leaves them to
  # the program (GNOME's); without the plugin the window has none.
  libdecor-0-plugin-1-cairo
)

# Only for the tests and the tools around them.
test_packages=(
  # For working on the source.
  git
  # clang with its sanitizer and libFuzzer runtimes; the runtimes turn addresses into function
  # names and lines with llvm-14's llvm-symbolizer, without which every report shows bare offsets.
  clang libclang-rt-14-dev llvm-14
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # glxinfo, to see which OpenGL driver a test run gets.
  mesa-utils
  # The X library the tests send keys with (they capture the screen through Xlib too), and the
  # one they change the screen's size with.
  libxtst-dev libxrandr-dev
  xvfb xauth x11-utils xdotool
  # A window manager and a Wayland compositor on the tests' own X server: the game's window and
  # its message boxes are checked as a desktop shows them.
  openbox weston
  # The window managers of GNOME, KDE (with the frame it draws) and Xfce, each with its own rules
  # for frames and full screen, and the session bus they run on.
  mutter kwin-x11 kwin-style-breeze xfwm4 dbus
  # The helper SDL's message box runs, as every GNOME desktop has it: the fall-back for messages
  # without a display is checked with it installed.
  zenity
  # A private sound server with a null sink for the sound-server test and benchmark, recorded
  # with parec.
  pulseaudio pulseaudio-utils
  # A private PipeWire with its PulseAudio service and session manager (on a message bus of its
  # own), to check what the game's stream asks of it.
  pipewire pipewire-pulse wireplumber dbus-daemon
)

case "$use" in
  play) packages=("${play_packages[@]}") ;;
  test) packages=("${play_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "usage: $0 [play|test]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  # sudo resets the environment, so the non-interactive front end is passed through it by env;
  # otherwise debconf would fall back to asking on the terminal while packages are configured.
  apt=(env DEBIAN_FRONTEND=noninteractive apt-get)
  if [ "$(id -u)" -ne 0 ]; then apt=(sudo "${apt[@]}"); fi
  echo "Installing: ${missing[*]}"
  "${apt[@]}" update -qq
  "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
fi
