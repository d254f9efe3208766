// Experiment and game files: a profile file with section [Main], one section
// [Object<i>] per object and the run log [Running Experiment].
#pragma once

#include <QString>
#include <optional>

namespace optics {

struct Workbench;

// "Tavrix for Windows" followed by the 32 characters 160 to 191 (Windows-1252).
QString FileSignature();

// Section and key names of the run log.
inline const QString kMainSection = QStringLiteral("Main");
inline const QString kRunSection = QStringLiteral("Running Experiment");

// Reads a text key as the program's fixed buffers do: the stored value in a
// buffer of bufferLength characters, cut before the first two consecutive
// blanks, and the character before them lost. A value that leaves no two
// blanks in the buffer (bufferLength - 2 characters or more) reads as missing,
// that is as def.
QString ReadTextKey(Workbench& wb, const QString& section, const QString& key, const QString& def,
                    const QString& path, int bufferLength);
// The cut rule on a value already read (empty optional: no cut position).
std::optional<QString> CutBufferText(const QString& value, int bufferLength);

// Writes a value with CR and LF removed. Write failures are not reported.
void WriteKey(Workbench& wb, const QString& section, const QString& key, const QString& value,
              const QString& path);

// Writes [Main] from FileID to ExDescription (asking for the description) and
// one Object section per Experimenter object. The caller deletes the file first.
void WriteExperimentFile(Workbench& wb, const QString& fileName);
// Asks for and writes the game keys TimerInterval..GameDescription into
// [Main], then confirms. The caller writes the key Game. False when a
// question was closed without an answer (the program ending): nothing more
// is asked or written.
bool WriteGameSupport(Workbench& wb, const QString& fileName);

// True when the whole file was read: fills the Experimenter list, the main
// index and the Experimenter window size, and shows the description. On
// False what was read stays (the caller clears it), but a refused main index
// never replaces the one in use.
bool ReadExperimentFile(Workbench& wb, const QString& fileName);
// The same for the game list, GameMainIndex, the Game window and the game
// settings, the GameTimer interval and the two index menu items.
bool ReadGameFile(Workbench& wb, const QString& fileName);

// "The file, <name>, is corrupt. Tavrix for Windows is unable to read it."
QString CorruptFileMessage(const QString& fileName);

} // namespace optics
