#pragma once

#include <string>

#include "app/HoldingsDocument.h"
#include "app/ProgramSettings.h"

// The path of the running executable as the system reports it, links
// resolved; empty when the system cannot tell.
std::string ExecutablePath();

// The directory of the running executable with links resolved, ending in '/';
// empty when the system cannot tell.
std::string ProgramDirectory();

// The creation steps: settings, then the holdings file or the captions, both
// in directory. Settings that cannot be read leave no settings object and
// the default positions; their error leaves once the holdings file is
// loaded. Any other exception leaves at once, with the settings and the
// document as far as they got.
void StartUp(ProgramSettings &settings, HoldingsDocument &document, const std::string &directory);
