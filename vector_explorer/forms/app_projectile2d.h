// "Projectile Motion - 2D": the path of a thrown object. The acceleration
// points down and cannot be changed (its tip is not dragged, its
// properties are read-only); only its vertical part acts on the object.
#pragma once

#include "runengine.h"

namespace dirago {

class AppProjectile2D : public MotionApplication {
public:
    AppProjectile2D();

protected:
    // The acceleration's properties are shown read-only.
    bool PopupEditable(const VectorRecord& v) const override;
    // The acceleration's tip is not dragged.
    bool MayEdit(const VectorRecord& v) const override;
};

} // namespace dirago
