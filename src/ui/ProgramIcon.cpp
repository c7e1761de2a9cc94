#include "ui/ProgramIcon.h"

#include <gdkmm/pixbufloader.h>

#include "ProgramIconPng.h"

namespace {

// The sizes installed beside the scalable icon; a window manager picks the one
// it needs.
const char *const InstalledIcons[] = {
    "../icons/hicolor/48x48/apps/haruvest.png",
    "../icons/hicolor/256x256/apps/haruvest.png",
};

Glib::RefPtr<Gdk::Pixbuf> CompiledInIcon() {
    const auto loader = Gdk::PixbufLoader::create("png");
    loader->write(ProgramIconPng, sizeof ProgramIconPng);
    loader->close();
    return loader->get_pixbuf();
}

} // namespace

std::vector<Glib::RefPtr<Gdk::Pixbuf>> ProgramIcons(const std::string &programDirectory) {
    std::vector<Glib::RefPtr<Gdk::Pixbuf>> icons;
    // Without its directory the program would look beside the working
    // directory, which says nothing about where it is installed.
    if (!programDirectory.empty()) {
        for (const char *icon : InstalledIcons) {
            try {
                icons.push_back(Gdk::Pixbuf::create_from_file(programDirectory + icon));
            } catch (const Glib::Error &) {
                // Not installed there, or unreadable: the others may do.
            }
        }
    }
    if (icons.empty())
        icons.push_back(CompiledInIcon());
    return icons;
}
