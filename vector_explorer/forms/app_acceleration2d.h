// "Acceleration - 2D": a ball moves with a constant acceleration on the
// plane; the user shapes its initial velocity, position and acceleration by
// dragging their tips and runs the motion from the tool box.
#pragma once

#include "runengine.h"

namespace dirago {

class AppAcceleration2D : public MotionApplication {
public:
    AppAcceleration2D();
};

} // namespace dirago
