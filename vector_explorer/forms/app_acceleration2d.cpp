// "Acceleration - 2D": the run engine's own rules throughout (every vector
// editable but its class, none deleted).
#include "app_acceleration2d.h"

namespace dirago {

AppAcceleration2D::AppAcceleration2D() : MotionApplication(3, Motion::Acceleration2D) {}

} // namespace dirago
