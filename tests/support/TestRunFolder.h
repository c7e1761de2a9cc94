#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <sys/statvfs.h>
#include <unistd.h>

// The folder of one run of a test program: its temporary files (TMPDIR), a
// home with its XDG folders and a runtime folder, so that nothing GTK, GLib
// or anything they start keeps for a user lands in a real home, and nothing
// is left in /tmp. The folder and all in it go when the run ends.
//
// It lies where programs may be run, as the tests that copy the program or
// start stand-in tools need: in TMPDIR, /tmp or /var/tmp, the first that
// allows it (a hardened machine mounts /tmp noexec), else in the build tree's
// test-scratch folder. The temporary folders come first because a build tree
// in a home that only its user may enter cannot be reached by the tests that
// run as another user. tests/support/run_folder.py chooses alike.
class TestRunFolder {
  public:
    explicit TestRunFolder(const std::string &name) : owner_(::getpid()) {
        std::string pattern = ScratchParent() + "/haruvest-" + name + "-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a run folder in " + ScratchParent());
        path_ = pattern;
        namespace fs = std::filesystem;
        // Tests that run a child as another user reach their files in here.
        fs::permissions(path_, fs::perms::owner_all | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read |
                                   fs::perms::others_exec);
        MakeFolder("TMPDIR", "tmp");
        fs::permissions(path_ + "/tmp", fs::perms::all | fs::perms::sticky_bit);
        MakeFolder("HOME", "home");
        MakeFolder("XDG_CONFIG_HOME", "home/.config");
        MakeFolder("XDG_CACHE_HOME", "home/.cache");
        MakeFolder("XDG_DATA_HOME", "home/.local/share");
        MakeFolder("XDG_STATE_HOME", "home/.local/state");
        MakeFolder("XDG_RUNTIME_DIR", "runtime");
        fs::permissions(path_ + "/runtime", fs::perms::owner_all);
        // The desktop's session bus is left out: a service it starts would
        // write into the real home.
        ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + path_ + "/runtime/no-bus").c_str(), 1);
    }
    ~TestRunFolder() {
        // A forked child that exits normally leaves the folder to its parent.
        if (::getpid() != owner_)
            return;
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TestRunFolder(const TestRunFolder &) = delete;
    TestRunFolder &operator=(const TestRunFolder &) = delete;

    static std::string ScratchParent() {
        const char *tmpdir = std::getenv("TMPDIR");
        for (const char *folder : {tmpdir, "/tmp", "/var/tmp"})
            if (folder != nullptr && *folder != '\0' && AllowsRunningPrograms(folder))
                return folder;
        const char *scratch = std::getenv("HARUVEST_TEST_SCRATCH");
        const std::string inBuildTree = scratch != nullptr ? scratch : HARUVEST_TEST_SCRATCH;
        std::filesystem::create_directories(inBuildTree);
        return inBuildTree;
    }

  private:
    static bool AllowsRunningPrograms(const char *folder) {
        struct statvfs mount {};
        return ::access(folder, W_OK | X_OK) == 0 && ::statvfs(folder, &mount) == 0 &&
               (mount.f_flag & ST_NOEXEC) == 0;
    }

    void MakeFolder(const char *variable, const std::string &name) {
        const std::string folder = path_ + "/" + name;
        std::filesystem::create_directories(folder);
        ::setenv(variable, folder.c_str(), 1);
    }

    pid_t owner_;
    std::string path_;
};
