#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/VersionHistory.h"

// The backup folder's own list of the versions it holds, as text: a first
// line "versions 2", the number the next version takes ("next 43"), one
// line a version, and a last line "end", so that a list cut short at a line
// break is told from a whole one. Lists of earlier releases hold the
// version lines alone, and are read as well.
struct VersionList {
    std::vector<KeptVersion> Versions;
    // No version kept so far has this number or a higher one, and none
    // withdrawn had, so no later version's name is one given before. As
    // the text says; a list of an earlier release says nothing (1), and the
    // versions' own numbers count as well once they are known to stand.
    std::uint64_t Next = 1;
    // Whether the text held anything that does not read as a list: a line of
    // something else, a line cut short, a missing end. The versions it
    // lacks may then be missing from Versions too.
    bool Damaged = false;
};

std::string VersionListText(const VersionList &list);

// Each name once, as its first line gives it: a line given twice stands for
// one version.
VersionList ParseVersionList(std::string_view text);
