// The opening captions, the fly-by and the reveal: not built yet.
#include "timeline/intro.h"

void OpeningCaptions() {}
void FlyBy() {}
void PictureReveal() {}
