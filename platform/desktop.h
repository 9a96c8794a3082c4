#pragma once
// The desktop host: the show in a window (SDL2), on a real clock, with the
// keyboard and the loudspeaker.
//
// Retraces come 70.086 times a second and last about 64 microseconds; a read
// of the retrace bit that would give the value of the read before sleeps
// until the bit changes, pumping the window's events meanwhile. At the start
// of every retrace the host passes on one waiting key and shows the display.
// Closing the window stops the music and ends the program with code 0. With
// no audio device the show runs silently; with no display the process ends
// with a message and code 1.

// Installs the desktop host and runs `program`, which ends through
// DosTerminate. Never returns.
[[noreturn]] void RunOnDesktop(void (*program)());
