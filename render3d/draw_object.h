#pragma once
// The second half of a 3D frame: order the faces from the farthest to the
// nearest and fill them into BackBuffer, then settle the band.

// Exchange sort of the FaceTable's entries, largest depth key first.
void SortFaces();
// Leaves BackBuffer, the EdgeTable and the interrupt masks as filling every
// face in table order with DrawShadedPolygon does, then settles the band.
void DrawObject();
