// The credits banner, the zoom and the greetings: not built yet.
#include "timeline/intro.h"

void CreditsBanner() {}
void ZoomScene() {}
void Greetings() {}
