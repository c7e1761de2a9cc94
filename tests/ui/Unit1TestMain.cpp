// The window tests need an X display. Without one the program starts itself
// again under a private Xvfb at 96 dpi, so ctest runs on a machine without a
// desktop; listing the tests needs no display at all.
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>
#include <gtkmm/main.h>

namespace {

bool OnlyListing(int argc, char **argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--gtest_list_tests", 18) == 0)
            return true;
    return false;
}

int RerunUnderXvfb(int argc, char **argv) {
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return 1;
    self[length] = '\0';
    std::vector<char *> args{const_cast<char *>("xvfb-run"), const_cast<char *>("-a"),
                             const_cast<char *>("-s"),
                             const_cast<char *>("-screen 0 1280x1024x24 -dpi 96"), self};
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    execvp(args[0], args.data());
    std::perror("xvfb-run");
    return 1;
}

} // namespace

int main(int argc, char **argv) {
    const bool listing = OnlyListing(argc, argv);
    if (!listing && !std::getenv("DISPLAY"))
        return RerunUnderXvfb(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    std::optional<Gtk::Main> kit;
    if (!listing)
        kit.emplace(argc, argv);
    return RUN_ALL_TESTS();
}
