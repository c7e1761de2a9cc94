// Widget tests need an X display. Without one the program runs itself again
// under a private Xvfb server, so the tests behave the same on a desktop and
// on a headless build machine. Listing the tests needs no display at all.
#include <climits>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>
#include <gtkmm.h>

namespace {

bool IsListing(int argc, char **argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            return true;
    return false;
}

int RunUnderXvfb(int argc, char **argv) {
    char self[PATH_MAX] = {};
    if (realpath("/proc/self/exe", self) == nullptr)
        return EXIT_FAILURE;
    std::vector<char *> args = {const_cast<char *>("xvfb-run"), const_cast<char *>("-a"),
                                const_cast<char *>("-s"),
                                const_cast<char *>("-screen 0 1280x1024x24 -dpi 96"), self};
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    execvp(args[0], args.data());
    perror("xvfb-run");
    return EXIT_FAILURE;
}

} // namespace

int main(int argc, char **argv) {
    const bool listing = IsListing(argc, argv);
    const char *display = std::getenv("DISPLAY");
    if (!listing && (display == nullptr || *display == '\0'))
        return RunUnderXvfb(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    if (listing)
        return RUN_ALL_TESTS();
    // The plain input method turns every key into its character at once,
    // whatever input method the desktop would pick.
    setenv("GTK_IM_MODULE", "gtk-im-context-simple", 1);
    Gtk::Main kit(argc, argv);
    return RUN_ALL_TESTS();
}
