// One step of the ray: find the nearest edge ahead, draw the ray to it in red
// and turn it there (reflection, refraction, total reflection), or pass
// straight on. Entering and leaving a body is read from two pixel colours
// of the drawn scene, 2 pixels before and after the hit.
#pragma once

#include <cstdint>

namespace plat {
class Surface;
}

namespace optics {

struct Workbench;

// The Experimenter's step on wb.ExpRay, drawing on the Experimenter's surface.
// True: no edge ahead (the ray was drawn out, ExpRay unchanged). False: an
// edge was hit and ExpRay holds the next segment. With wb.SaveExInfo = 1 and
// a log file, every hit writes "To<n>" into its "Running Experiment" section.
bool RayStep(Workbench& wb, plat::Surface& surface);

// Results of GameRayStep.
constexpr int kGameLeft = 1;      // True: no edge ahead, target missed
constexpr int kGameTargetHit = 0; // False: the target was hit during this step
constexpr int kGameGoesOn = 2;    // an edge was hit, target not
// The game's step on wb.GameRay (game objects, GameMainIndex, the Game surface).
int GameRayStep(Workbench& wb, plat::Surface& surface);

// Does the segment pass the game's target: ahead of the current GameRay's
// start, within TargetRadius of its line, and within 6 pixels of the
// segment's x and y extent.
bool RayHitsTarget(const Workbench& wb, float x1, float y1, float x2, float y2);

} // namespace optics
