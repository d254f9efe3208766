// The six user settings of the optics program: reading them from TAVRIX.INI,
// writing them back, and the tests their consumers apply.
#pragma once

#include "optics/workbench.h"

#include <QString>
#include <cstdint>

namespace optics {

// Section of TAVRIX.INI that holds every setting.
inline const QString kSettingsSection = QStringLiteral("Tavrix for Windows");

// The settings file: TAVRIX.INI in the program's folder.
QString SettingsFile(const Workbench& wb);

// Reads the six settings in their order (Save Options, Show Toolbar, Save
// Info, Run Slow, Show Welcome, Ask to Use Default Game). A missing key gives
// its default; a stored value is its leading integer, clamped into 16 bits.
void ReadSettings(Workbench& wb);

// Writes one setting as its decimal text; a failed write is silent.
void WriteSetting(Workbench& wb, const QString& key, int16_t value);

// What each setting switches, tested exactly as its consumer tests it: a
// hand-edited 2 counts as on for the "not 0" tests and off for the "= 1" ones.
inline bool SavesOptions(const Workbench& wb) {
    return wb.SaveOptions == 1;
}
inline bool ToolbarShown(const Workbench& wb) {
    return wb.ShowToolbar != 0;
}
inline bool LogsRuns(const Workbench& wb) {
    return wb.SaveExInfo == 1;
}
inline bool RunsSlow(const Workbench& wb) {
    return wb.RunSlow == 1;
}
inline bool WelcomeShown(const Workbench& wb) {
    return wb.ShowWelcome != 0;
}
inline bool AsksDefaultGame(const Workbench& wb) {
    return wb.AskDefaultGame == 1;
}

} // namespace optics
