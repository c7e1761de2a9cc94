#pragma once

#include <string>

// The directory part of a path: everything up to and including its last '/'
// or '\'; empty when it has none.
std::string ExtractFileDir(const std::string &path);
