// Widget tests need an X display, and those that take the keyboard focus must
// not share it with another test running at the same time. So the program
// runs itself again under an Xvfb server of its own, also on a desktop, where
// its windows would otherwise take the focus from the developer and from
// each other. HARUVEST_TEST_ON_DISPLAY=1 runs it on DISPLAY as it is, to
// watch the tests there (one program at a time). Listing the tests needs no
// display at all.
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "TestRunFolder.h"

namespace {

bool IsListing(int argc, char **argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            return true;
    return false;
}

bool Set(const char *name) {
    const char *value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// Whether DISPLAY is a server that the launcher below started for this
// program, as opposed to one that others use too.
bool OnOwnServer() {
    return Set("DISPLAY") && Set("HARUVEST_PRIVATE_DISPLAY") &&
           std::strcmp(std::getenv("DISPLAY"), std::getenv("HARUVEST_PRIVATE_DISPLAY")) == 0;
}

int RunUnderXvfb(int argc, char **argv) {
    char self[PATH_MAX] = {};
    if (realpath("/proc/self/exe", self) == nullptr)
        return EXIT_FAILURE;
    // Where the launcher makes its run folder when no temporary folder
    // allows running programs.
    setenv("HARUVEST_TEST_SCRATCH", HARUVEST_TEST_SCRATCH, 0);
    // The launcher lets the server choose a free display number itself, so
    // test programs started at the same moment never race for one.
    std::vector<char *> args = {const_cast<char *>("python3"),
                                const_cast<char *>(HARUVEST_PRIVATE_XVFB), self};
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    execvp(args[0], args.data());
    perror("python3");
    return EXIT_FAILURE;
}

} // namespace

int main(int argc, char **argv) {
    const bool listing = IsListing(argc, argv);
    const char *onDisplay = std::getenv("HARUVEST_TEST_ON_DISPLAY");
    const bool watched = onDisplay != nullptr && std::strcmp(onDisplay, "1") == 0 && Set("DISPLAY");
    if (!listing && !watched && !OnOwnServer())
        return RunUnderXvfb(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    if (listing)
        return RUN_ALL_TESTS();
    const TestRunFolder folder(std::filesystem::path(argv[0]).filename().string());
    // The plain input method turns every key into its character at once,
    // whatever input method the desktop would pick; no accessibility bridge
    // or other module that the desktop asks for is loaded.
    setenv("GTK_IM_MODULE", "gtk-im-context-simple", 1);
    unsetenv("GTK_MODULES");
    gtk_init(&argc, &argv);
    return RUN_ALL_TESTS();
}
