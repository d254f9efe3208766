// The data-file unscrambler and the scramble that makes the data files.
//
// The substitution: codes 0 and 255 stay as they are; the codes 1 to 254 are
// numbered 0 to 253 and scrambled by s = 3 * p + 41 (mod 254), which is one to
// one because 3 and 254 have no common factor; unscrambling multiplies by 85,
// the inverse of 3 modulo 254.
#pragma once

#include "frame/state.h"

#include <QString>
#include <cstdint>

namespace frame {

uint8_t ScrambleCode(uint8_t plain);
uint8_t UnscrambleCode(uint8_t scrambled);

// The plain character for a scrambled one (ANSI codes).
QString UnscrambleChar(const QString& ch);

// Writes the unscrambled copy of source to target (created or emptied).
// True when any step failed (a missing source still leaves an empty target).
// Outside start-up the vector and optics programs show the progress window.
bool UnscrambleFile(FrameState& fs, const QString& source, const QString& target);

// The progress caption of UnscrambleFile for the program; empty for the
// programs without a progress window.
QString UnscrambleCaption(Program p);

} // namespace frame
