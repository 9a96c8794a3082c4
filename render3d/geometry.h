#pragma once
// The frame the renderer draws into and its projection centre.
#include "platform/video_memory.h"


constexpr int SCREEN_CENTRE_X = 159;
constexpr int SCREEN_CENTRE_Y = 99;
