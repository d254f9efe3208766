#include "dirago/vaction.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace dirago {

namespace {

bool Finite(const VectorRecord& v) {
    for (float f : {v.CompX, v.CompY, v.CompZ, v.Magnitude, v.StartX, v.StartY, v.StartZ, v.EndX,
                    v.EndY, v.EndZ})
        if (!std::isfinite(f)) return false;
    return true;
}

// c times the factor, held as a float.
float Scaled(float c, double factor) {
    return SaturateToSingle(double(c) * factor);
}

} // namespace

ActionResult ApplyVectorAction(VectorRecord& record, const VectorActionAnswer& action,
                               int16_t dims) {
    const bool threeD = dims != 2;
    VectorRecord v = record;
    switch (action.Action) {
    case vector_action::Move:
        v.StartX += action.Shift.X;
        v.StartY += action.Shift.Y;
        v.EndX += action.Shift.X;
        v.EndY += action.Shift.Y;
        if (threeD) {
            v.StartZ += action.Shift.Z;
            v.EndZ += action.Shift.Z;
        }
        break;
    case vector_action::ScalarMultiple:
        v.CompX = Scaled(v.CompX, action.Factor);
        v.CompY = Scaled(v.CompY, action.Factor);
        v.EndX = v.StartX + v.CompX;
        v.EndY = v.StartY + v.CompY;
        if (threeD) {
            v.CompZ = Scaled(v.CompZ, action.Factor);
            v.EndZ = v.StartZ + v.CompZ;
            v.Magnitude = VecLength(v.CompX, v.CompY, v.CompZ);
        } else {
            v.Magnitude = VecLength(v.CompX, v.CompY, 0);
        }
        break;
    default:
        return ActionResult::Otherwise;
    }
    if (!Finite(v)) return ActionResult::Refused;
    record = v;
    return ActionResult::Applied;
}

} // namespace dirago
