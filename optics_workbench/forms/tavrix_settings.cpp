#include "tavrix_settings.h"

#include "frame/state.h"
#include "platform/process.h"

#include <algorithm>

namespace optics {

namespace {

int16_t ReadClamped(Workbench& wb, const QString& key, int16_t def) {
    plat::ProfileEngine* profile = wb.Frame.services.profile;
    if (!profile) return def;
    const int32_t v = profile->GetInt(kSettingsSection, key, def, SettingsFile(wb));
    // Clamped, never wrapped: 65537 must not read as 1.
    return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX));
}

} // namespace

QString SettingsFile(const Workbench& wb) {
    return plat::InFolder(wb.Frame.services.programFolder, QStringLiteral("TAVRIX.INI"));
}

void ReadSettings(Workbench& wb) {
    wb.SaveOptions = ReadClamped(wb, QStringLiteral("Save Options"), 1);
    wb.ShowToolbar = ReadClamped(wb, QStringLiteral("Show Toolbar"), 1);
    wb.SaveExInfo = ReadClamped(wb, QStringLiteral("Save Info"), 0);
    wb.RunSlow = ReadClamped(wb, QStringLiteral("Run Slow"), 0);
    wb.ShowWelcome = ReadClamped(wb, QStringLiteral("Show Welcome"), 1);
    wb.AskDefaultGame = ReadClamped(wb, QStringLiteral("Ask to Use Default Game"), 1);
}

void WriteSetting(Workbench& wb, const QString& key, int16_t value) {
    if (plat::ProfileEngine* profile = wb.Frame.services.profile)
        profile->WriteString(kSettingsSection, key, QString::number(value), SettingsFile(wb));
}

} // namespace optics
