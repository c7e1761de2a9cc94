#pragma once

#include <string>

// The directory part of a path: everything up to and including its last '/'
// or '\'; empty when it has none.
std::string ExtractFileDir(const std::string &path);

// The part of a path up to and including its last '/', the only separator
// the file system knows; empty when it has none.
std::string DirectoryPart(const std::string &path);

// The path with every symbolic link at its end followed to the file it names
// (which may not exist yet); a relative link counts from the link's own
// directory. Links in the directories on the way stay as they are.
std::string FollowSymbolicLinks(const std::string &path);
