// "Acceleration - 3D": constant acceleration in space, in a 3D window: the
// initial velocity (5, 5, 5), position (5, 0, 0) and acceleration
// (0, -9.8, 0) from the origin; a run lasts at most about 2.45 s.
#pragma once

#include "runengine.h"

namespace dirago {

class AppAcceleration3D : public MotionApplication {
public:
    AppAcceleration3D();
};

} // namespace dirago
