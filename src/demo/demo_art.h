#pragma once
// The demo folder's portraits and item pictures, drawn from a few numbers.
#include "demo/demo_roster.h"
#include "demo/raster.h"

namespace ternolk::demo {

// Draws face f onto a canvas whose scene is the large face, 160 x 180.
void drawFace(raster::Canvas& canvas, int face, const Roster::FaceOwner& owner);

// Draws item picture p (0..79) onto a canvas whose scene is 120 x 120.
void drawItem(raster::Canvas& canvas, int picture);

}  // namespace ternolk::demo
