// "Forces - 2D".
#include "app_forces2d.h"

#include "dirago/motion.h"
#include "platform/dialogs.h"

#include <QPointer>

namespace dirago {

const QString AppForces2D::kMassPrompt = QStringLiteral("Enter the new mass of the object (kg):");
const QString AppForces2D::kMassTitle = QStringLiteral("Enter new mass");
const QString AppForces2D::kMassMessage =
    QStringLiteral("The mass of the object must be greater than 0 kg!!");

AppForces2D::AppForces2D() : MotionApplication(7, Motion::Forces2D) {}

void AppForces2D::Event(AppWindow& window, AppEvent code) {
    switch (code) {
    case AppEvent::Recalculate:
        // Every paint outside a run: a change of a force or of the mass shows at once.
        ApplyNetForce(window.VectorList, Mass);
        RunEngine(window);
        break;
    case AppEvent::Initialise:
        MotionApplication::Event(window, code);
        Mass = 1;
        break;
    case AppEvent::VectorDrawn:
        if (!window.VectorList.isEmpty()) window.VectorList.last().Class = motion_class::Force;
        break;
    default:
        MotionApplication::Event(window, code);
        break;
    }
}

void AppForces2D::ToolButton(AppWindow& window, int tool) {
    ToolBoxSeam& tools = window.State().ToolBox;
    if (tool == 2) {
        ChangeMass(window);
    } else if (tool == 3) {
        QPointer<AppWindow> self(&window);
        window.SetFlag(winflag::RunRequested, true);
        for (int16_t n = 1; n <= 3; ++n) tools.SetButtonEnabled(n, false);
        window.DispatchAppEvent(AppEvent::Recalculate);
        if (!self) return;
        for (int16_t n = 1; n <= 3; ++n) tools.SetButtonEnabled(n, true);
    }
}

void AppForces2D::ChangeMass(AppWindow& window) {
    DiragoState& st = window.State();
    QPointer<AppWindow> self(&window);
    for (;;) {
        const QString text = InputBoxEx(st, kMassPrompt, kMassTitle, -1, QString::number(Mass), 2,
                                        QStringLiteral("&OK"), QStringLiteral("&Cancel"), {}, {});
        if (!self) return;
        // Not a number, or beyond 16 bits: the mass stays.
        const std::optional<int16_t> n = MassFromText(text);
        if (!n || st.MsgBoxExButton != 1) return;
        if (*n > 0) {
            Mass = *n;
            return;
        }
        if (plat::Dialogs* d = st.frame.services.dialogs)
            d->MsgBox(kMassMessage, plat::mb::OkOnly | plat::mb::Exclamation,
                      st.frame.AppInfo.Title);
        if (!self) return;
    }
}

bool AppForces2D::PopupDeletable(const VectorRecord& v) const {
    return v.Class == motion_class::Force;
}

bool AppForces2D::MayEdit(const VectorRecord& v) const {
    return v.Class != motion_class::Resultant && v.Class != motion_class::Acceleration;
}

} // namespace dirago
