// The run engine of the motion applications ("Acceleration - 2D",
// "Acceleration - 3D", "Projectile Motion - 2D", "Forces - 2D"): a ball
// moves with a constant acceleration from the initial position (vector 2)
// with the initial velocity (vector 1). Run animates it in steps of 0.05 s
// until the ball leaves the window, Step advances one step at a time,
// Reset returns to the start; at the end the initial vectors come back.
//
// A run executes inside the tool event. After each step it waits until
// 50 ms have passed since the step began, through the frame's WaitFor
// (events run meanwhile: paints, the mouse, other windows; a test replaces
// it), and it ends on its own after kMaxRunSteps steps, as at the edge, and
// when the program ends.
//
// MotionApplication handles the events all four share; each application
// says what differs (its vector popup, which vectors the mouse may edit,
// its tools).
#pragma once

#include "appmodes.h"
#include "dirago/motion.h"

#include <QPointF>
#include <optional>

namespace dirago {

class MotionApplication : public ModeApplication {
public:
    MotionApplication(int16_t mode, Motion motion);
    Motion Kind() const { return motion_; }
    //   1  the run engine (a run, a step or a reset when one was asked for;
    //      otherwise the ball placed at the position's tip)
    //   2  the vector popup: every property editable but the class
    //   4  tools 2 on (ToolButton)
    //   6  the tool list published, else Reset disabled unless running
    //   8  a vector the mouse may not edit is refused (MayEdit)
    //   9  the dotted path while a run is in progress
    // and the events of every application (ModeApplication).
    void Event(AppWindow& window, AppEvent code) override;

    // ---- The run state of the window.
    // Time of the current run: 0 at its start, plus 0.05 per step.
    float RunTime = 0;
    // Vectors 1 and 2 as they were when the run started.
    VectorRecord SavedVelocity;
    VectorRecord SavedPosition;
    // Steps since the run started, single steps included.
    int StepCount = 0;
    // Dots of the path the last paint drew.
    int PathDots = 0;

    // The too-small messages.
    static const QString kTooSlowMessage;
    static const QString kNoForceMessage;

protected:
    // Event 1: the run engine.
    void RunEngine(AppWindow& window);
    // Event 4: Run (2), Step (3), Reset (4) with their tool-box sequences.
    virtual void ToolButton(AppWindow& window, int tool);
    // Event 2's rules for the popup's vector: its properties may be edited
    // (else they are shown read-only), it may be deleted.
    virtual bool PopupEditable(const VectorRecord&) const { return true; }
    virtual bool PopupDeletable(const VectorRecord&) const { return false; }
    // Event 8: false refuses the mouse an edit of the vector.
    virtual bool MayEdit(const VectorRecord&) const { return true; }
    // Event 6 disables tool 4 (Reset) while no run is in progress.
    virtual bool HasResetTool() const { return true; }

private:
    enum class Went { On, Quit, Gone };
    bool Refused(AppWindow& window);
    void StartRun(AppWindow& window);
    // One step, then the wait; Gone: the window was deleted meanwhile (and
    // this with it): nothing may be touched.
    Went Step(AppWindow& window);
    void EndRun(AppWindow& window);
    void DrawPath(AppWindow& window);
    Motion motion_;
};

// Where the ball of a 3D window is drawn for a point in space (world units
// of the window's scale): the tip of the segment from the origin to it;
// empty when that tip is out of view (behind the viewer, or cut off).
class frmApply3d;
std::optional<QPointF> ProjectedTip(frmApply3d& window, const Vector3D& point);

} // namespace dirago
