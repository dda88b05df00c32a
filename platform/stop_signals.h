// Ending a headless run from outside. SIGTERM and SIGINT only note which
// signal came (all a handler may safely do); the scenario loop asks between
// events and stops at once, and the run ends with 128 + the signal's number.
// A window needs none of this: SDL turns both signals into a quit request,
// which goes through the game's own quit (its cancelable exiting event).
#pragma once

namespace platform {

// Installs the handlers; called by a headless run before anything starts.
void catch_stop_signals();
// The signal that asked the run to stop, or 0.
int stop_signal();

}  // namespace platform
