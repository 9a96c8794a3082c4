#pragma once
// The desktop host: the show in a window (SDL2), on a real clock, with the
// keyboard and the loudspeaker.
//
// Retraces come 70.086 times a second and last about 64 microseconds; a read
// of the retrace bit that would give the value of the read before sleeps on
// the window's event queue until the bit changes. At the start of every
// retrace the host passes on one waiting key and shows the display, crisp at
// 4:3 in a resizable window. Closing the window stops the music and ends the
// program with code 0; Ctrl+C and SIGTERM end it at once with the signal's
// status. A start-up failure over a missing file adds a line on standard
// error that says where it was looked for. With no audio device the show
// runs silently; with no display the process ends with a message and code 1.

// Installs the desktop host and runs `program`, which ends through
// DosTerminate. Never returns.
[[noreturn]] void RunOnDesktop(void (*program)());
