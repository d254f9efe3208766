// The application-information record: each program's values and the texts
// built from them (about box, progress window).
#pragma once

#include "frame/state.h"

#include <QIcon>
#include <QString>

namespace frame {

// Each program's InitAppInfo: fills fs.AppInfo with the program's values and
// records which program it is.
void InitAppInfoTavrix32(FrameState& fs);
void InitAppInfoDirago32(FrameState& fs);
void InitAppInfoOrvane32(FrameState& fs);
void InitAppInfoOTutor32(FrameState& fs);

// Title & Subtitle & " - 32-Bit"
QString AppNameLine(const AppInfoRecord& a);
// "Version " & VersionNumber as "0.0##" & " " & VersionSuffix
QString VersionLine(const AppInfoRecord& a);
// Notice & "By " & Author
QString AuthorLine(const AppInfoRecord& a);
// "About " & Title & "..."
QString AboutCaption(const AppInfoRecord& a);

// The program icon (drawn at run time), used as the icon of every form.
QIcon ProgramIcon(Program p);
QPixmap ProgramPixmap(Program p, int size = 32);

// The font the frame's forms use for their labels and buttons.
QFont FormFont(bool bold = false);

} // namespace frame
