#pragma once
// The middle three scenes: the lens over the picture, the bug over the
// picture, and the same through the wobble.

void LensScene();
void ObjectOverPicture();
void WobbleScene();

// The bug's turn between two frames of the later 3D scenes.
void TurnObject();
