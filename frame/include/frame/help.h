// The help call of the programs that have help commands.
#pragma once

#include "frame/state.h"

#include <cstdint>

namespace frame {

// Opens the program's help file (fs.HelpFile) with the command (3 contents,
// 4 help on help, ...) and its data. Errors are the help viewer's own.
void ShowHelp(FrameState& fs, int16_t command, int32_t data);

} // namespace frame
