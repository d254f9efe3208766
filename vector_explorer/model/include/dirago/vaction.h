// What the vector popup menu and its dialogs leave for the application
// window, and how a window applies a Move or Scalar Multiple answer to one
// of its vectors (the same for the 2D and the 3D window).
#pragma once

#include "dirago/vrecord.h"

#include <cstdint>
#include <optional>

namespace dirago {

// The values of VectorAction.
namespace vector_action {
// Properties was chosen (False), or nothing was chosen.
inline constexpr int16_t Properties = 0;
// A dialog was cancelled: the same value as Properties, so the window takes
// the same branch (it stores EditVector, which a cancelled dialog left as
// the window's own copy).
inline constexpr int16_t Cancelled = 0;
// Add New Vector (True): the window appends EditVector.
inline constexpr int16_t AddNewVector = -1;
// Move: the shift is in InputVectorA.
inline constexpr int16_t Move = 3;
// Scalar Multiple: the factor is in ScalarFactor.
inline constexpr int16_t ScalarMultiple = 4;
} // namespace vector_action

// The number of vector classes; a record's Class is 1 to this.
inline constexpr int16_t VectorClassCount = 10;
// The class itself when it is a valid class, otherwise class 1 ("Normal").
constexpr int16_t ValidClass(int16_t vectorClass) {
    return vectorClass >= 1 && vectorClass <= VectorClassCount ? vectorClass : 1;
}

// A dialog's answer as the window reads it from the exchange variables.
struct VectorActionAnswer {
    int16_t Action = vector_action::Cancelled; // VectorAction
    Vector3D Shift;                            // InputVectorA
    double Factor = 1;                         // ScalarFactor
};

enum class ActionResult {
    Applied,  // a Move or Scalar Multiple changed the vector
    Refused,  // it would have given a value beyond single precision: unchanged
    Otherwise // not a Move or Scalar Multiple: the window's own branch
};

// Applies a Move or Scalar Multiple to the record; dims is the window's
// dimension (2 or 3). Move shifts both ends by the shift (X and Y only in 2D)
// and keeps the components. Scalar Multiple multiplies the components
// (single-precision results; X and Y only in 2D), puts the end at start plus
// components and recomputes the magnitude (from X and Y in 2D). A result
// that is not finite in single precision leaves the record unchanged.
ActionResult ApplyVectorAction(VectorRecord& record, const VectorActionAnswer& action,
                               int16_t dims);

} // namespace dirago
