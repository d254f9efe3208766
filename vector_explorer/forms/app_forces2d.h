// "Forces - 2D": an object moved by the forces the user draws (Ctrl and a
// left drag). Every recalculation adds up the forces into the net force
// (the resultant) and divides it by the object's mass for the acceleration;
// Run moves the object until it leaves the window. Its tools are Axis
// Properties, Change Mass and Run (no Step, no Reset).
#pragma once

#include "runengine.h"

namespace dirago {

class AppForces2D : public MotionApplication {
public:
    AppForces2D();
    //   1  the net force, then the run engine
    //   5  as every application, and Mass = 1
    //   10 a vector just drawn becomes a force
    void Event(AppWindow& window, AppEvent code) override;

    // The object's mass in kg, greater than 0.
    int16_t Mass = 1;

    static const QString kMassPrompt;
    static const QString kMassTitle;
    static const QString kMassMessage;

protected:
    // 2 Change Mass, 3 Run.
    void ToolButton(AppWindow& window, int tool) override;
    // Only a force may be deleted.
    bool PopupDeletable(const VectorRecord& v) const override;
    // The resultant and the acceleration follow the forces.
    bool MayEdit(const VectorRecord& v) const override;
    bool HasResetTool() const override { return false; }

private:
    // The mass prompt, until a mass above 0, an unusable text or Cancel.
    void ChangeMass(AppWindow& window);
};

} // namespace dirago
