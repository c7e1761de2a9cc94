#pragma once

#include <string_view>

#include "files/LineFile.h"

// Decodes a whole file's bytes by their byte-order mark and splits them into
// lines at CR, LF and CR LF; what ReadLineFile does once the bytes are read.
DecodedText SplitLineData(std::string_view bytes);
