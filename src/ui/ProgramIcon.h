#pragma once

#include <string>
#include <vector>

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "ui/gtk/GObjectRef.h"

// The program's icon in every size at hand, for the window to show. The PNGs
// installed into the hicolor theme are found from the program's directory,
// PREFIX/share/haruvest/, as PREFIX/share/icons/; a program run where they are
// not (a build tree, a copied program) shows the one compiled into it.
std::vector<GObjectRef<GdkPixbuf>> ProgramIcons(const std::string &programDirectory);
