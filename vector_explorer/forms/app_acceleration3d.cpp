// "Acceleration - 3D": the run engine's rules, as "Acceleration - 2D", in
// X, Y and Z; every step re-projects the vectors with the current viewpoint.
#include "app_acceleration3d.h"

namespace dirago {

AppAcceleration3D::AppAcceleration3D() : MotionApplication(4, Motion::Acceleration3D) {}

} // namespace dirago
