#pragma once
// The end of the user's session seen from inside the program: the terminal it was started from
// hung up (SIGHUP), or the X server it shows its windows on went away. Either is taken as a
// request to end, as a termination signal is: the windows are asked to close, so the program
// ends its ordinary way and keeps what it saves on the way out.

namespace win32 {

// Installs the hang-up handler and, on X11, the handler for a lost display connection. Called
// once SDL video is up (SDL has installed its own SIGINT and SIGTERM handlers by then).
void WatchSessionEnd();
// Lets the program go on when this X display connection (a Display*) is lost, so that it can
// end its ordinary way; Xlib's default is to end the process there and then. Set on every
// connection the program uses, before it can be lost.
void KeepRunningWhenLost(void* display);
// True while an end was noted and not yet taken.
bool SessionEndPending();
// Takes a noted end: true once per hang-up or lost display.
bool TakeSessionEnd();
// True once the display connection was lost: nothing more reaches that server.
bool DisplayLost();

}  // namespace win32
