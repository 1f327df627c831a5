#pragma once

#include "pages/Canvas.h"

// The streets of an invented city for demos and tests, where no real map is to be had: a grid of blocks
// whose streets, avenues, parks and ponds stay at the same place at every zoom, so that a map pans and
// zooms over it as over a real one. Every pixel follows from its world position alone, so the map tiles
// join without a seam and the detail's map picture shows the same streets as the map around it.
class DemoStreets {
public:
    // The window of `width` × `height` pixels whose top left corner is at world pixel (`left`, `top`) of
    // Web Mercator at `zoom` (the world 256 × 2^zoom pixels a side).
    static Canvas draw(int width, int height, int zoom, double left, double top);
};
