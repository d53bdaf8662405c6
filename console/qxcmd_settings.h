// The start-up settings file "QXCmd.ini" in the program's directory: its defaults, its loading
// into the shared records and the saving of the start-up options when the program closes.
#pragma once

#include <cstdint>

namespace kelmor {

// Sets the defaults of the program-wide flags, the current axes and every axis record
// (IntrMask and PulseTime stay). Called before LoadCmdIni at start-up and by the reset buttons.
void ResetParamTables();

// Reads "QXCmd.ini" into the start-up options, CardConfig, the axes' interrupt masks and
// MachineParams. A missing file, key or unconvertible value gives the default; an invalid card
// type warns once for its card and becomes type 1. Writes nothing.
void LoadCmdIni();

// At start-up: when the settings directory cannot be written (an installed program's own
// directory, most often), one warning names it and says that KELMOR_HOME names another. The
// settings are still read; what the program would write there fails as it comes.
void WarnWhenSettingsDirectoryUnwritable();

// Writes "DlgStart", "NewDocument" and "Compiler select" into section "START OPTION" of
// "QXCmd.ini", keeping everything else and creating the file when missing. startOption is the
// options window's choice (0..4), createNewFile its "Create A New File" box. On a failed write
// the file stays as it was, an error box says so, and the result is false.
bool SaveStartOptions(std::int32_t startOption, bool createNewFile);

} // namespace kelmor
