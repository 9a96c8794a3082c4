#pragma once
// The wobble: the sine table and the wobbled present.

void BuildSineTable();
