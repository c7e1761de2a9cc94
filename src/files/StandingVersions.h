#pragma once

#include <string>

#include "files/VersionList.h"
#include "files/VersionName.h"

// The backup folder's list as it stands: the versions it records whose
// names still stand for the very files that were put there, each numbered
// by its name where the name has a number, whatever the line says, and
// with a fingerprint read from the file where the line has none. A list
// that is damaged, or that is not a file at all (a directory in its place),
// is rebuilt from the folder: every file named as a version that the list
// lacks is taken in again, so that no version is left behind never to be
// pruned. A missing list is a folder's first save; files already there are
// then the user's own.
VersionList ReadStandingVersions(int folder, const std::string &listName,
                                 const VersionNaming &naming);

// Whether a version may be removed: its name is a version's name, it still
// stands for the very file put there, and that file still holds the bytes
// of its fingerprint. A list edited by hand can so never cost the user a
// file of their own.
bool MayRemoveVersion(int folder, const KeptVersion &version, const VersionNaming &naming);

// Clears the list's name of something that a list cannot be renamed over:
// an empty directory goes, any other is moved aside, under a hidden name
// beside it, with whatever it holds. False when neither could be done.
bool ClearListName(int folder, const std::string &listName);
