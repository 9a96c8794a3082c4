#pragma once
// The frame the renderer draws into and its projection centre.

constexpr int SCREEN_WIDTH = 320;
constexpr int SCREEN_HEIGHT = 200;
constexpr int SCREEN_CENTRE_X = 159;
constexpr int SCREEN_CENTRE_Y = 99;
