// The main() of every test program without a display: the tests run in a run
// folder of their own.
#include <filesystem>
#include <gtest/gtest.h>

#include "TestRunFolder.h"

int main(int argc, char **argv) {
    testing::InitGoogleTest(&argc, argv);
    const TestRunFolder folder(std::filesystem::path(argv[0]).filename().string());
    return RUN_ALL_TESTS();
}
