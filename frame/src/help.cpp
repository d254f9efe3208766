// The help call.
#include "frame/help.h"

namespace frame {

void ShowHelp(FrameState& fs, int16_t command, int32_t data) {
    if (fs.services.help) fs.services.help->Help(fs.HelpFile, command, static_cast<uint32_t>(data));
}

} // namespace frame
