#pragma once
// The 64 KB buffer of the effects: the lens map during the lens scene, the
// sine table of the wobble from then on.
#include "platform/buffer64k.h"

// All zero at program start.
extern const Buffer64K EffectMapBuffer;
