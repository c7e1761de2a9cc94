#include "ui/ProgramIcon.h"

#include "ProgramIconPng.h"

namespace {

// The sizes installed beside the scalable icon; a window manager picks the one
// it needs.
const char *const InstalledIcons[] = {
    "../icons/hicolor/48x48/apps/haruvest.png",
    "../icons/hicolor/256x256/apps/haruvest.png",
};

GObjectRef<GdkPixbuf> CompiledInIcon() {
    const auto loader =
        GObjectRef<GdkPixbufLoader>::Adopt(gdk_pixbuf_loader_new_with_type("png", nullptr));
    // The bytes are the program's own, so they always make a picture.
    gdk_pixbuf_loader_write(loader.get(), ProgramIconPng, sizeof ProgramIconPng, nullptr);
    gdk_pixbuf_loader_close(loader.get(), nullptr);
    return GObjectRef<GdkPixbuf>(gdk_pixbuf_loader_get_pixbuf(loader.get()));
}

} // namespace

std::vector<GObjectRef<GdkPixbuf>> ProgramIcons(const std::string &programDirectory) {
    std::vector<GObjectRef<GdkPixbuf>> icons;
    // Without its directory the program would look beside the working
    // directory, which says nothing about where it is installed.
    if (!programDirectory.empty()) {
        for (const char *icon : InstalledIcons) {
            // Not installed there, or unreadable: the others may do.
            auto pixbuf = GObjectRef<GdkPixbuf>::Adopt(
                gdk_pixbuf_new_from_file((programDirectory + icon).c_str(), nullptr));
            if (pixbuf)
                icons.push_back(std::move(pixbuf));
        }
    }
    if (icons.empty())
        icons.push_back(CompiledInIcon());
    return icons;
}
