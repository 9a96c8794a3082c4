// The lens, the object over the picture and the wobble: not built yet.
#include "timeline/intro.h"

void LensScene() {}
void ObjectOverPicture() {}
void WobbleScene() {}
