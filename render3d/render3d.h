#pragma once
// Everything the timeline calls to draw a 3D frame.
#include "assets/shared_buffers.h"
#include "assets/shared_state.h"
#include "render3d/band.h"
#include "render3d/banner_quad.h"
#include "render3d/draw_object.h"
#include "render3d/object_model.h"
#include "render3d/rasterizer.h"
#include "render3d/transform.h"
