// The intro on the desktop: a window, the music, the keyboard. Arguments are
// ignored.
#include "platform/desktop_host.h"
#include "timeline/intro.h"

int main() { RunOnDesktop(RunIntro); }
