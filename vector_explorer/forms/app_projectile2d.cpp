// "Projectile Motion - 2D".
#include "app_projectile2d.h"

namespace dirago {

AppProjectile2D::AppProjectile2D() : MotionApplication(5, Motion::Projectile2D) {}

bool AppProjectile2D::PopupEditable(const VectorRecord& v) const {
    return v.Class != motion_class::Acceleration;
}

bool AppProjectile2D::MayEdit(const VectorRecord& v) const {
    return v.Class != motion_class::Acceleration;
}

} // namespace dirago
