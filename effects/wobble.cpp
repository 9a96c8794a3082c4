// The wobble effect: not built yet.
#include "effects/wobble.h"

void BuildSineTable() {}
