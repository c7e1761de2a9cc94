#pragma once

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

#include "CommandOutput.h"
#include "TempDir.h"

// A small file system of its own, mounted on a fresh directory for one test
// and unmounted when the test ends: tmpfs for a disk that fills up, ext2 on a
// loop device for a file system that cannot reserve space, ext4 on one for
// the disk most users have (without blocks kept for root, so that a test run
// as root fills it as a user would), and FAT, exFAT and
// NTFS through FUSE (fusefat, exfat-fuse, ntfs-3g), as on a stick, for file
// systems that keep no modes, owners or links of their own. Mounting needs
// root; where the machine does not allow it, or lacks the tools or FUSE,
// Mount gives nothing and says why.
class ScratchFileSystem {
  public:
    enum class Kind { Tmpfs, Ext2, Ext4, Fat, Exfat, Ntfs };

    // tmpfsOptions: further mount options of a tmpfs, such as "nr_inodes=8".
    static std::unique_ptr<ScratchFileSystem> Mount(Kind kind, size_t bytes, std::string &whyNot,
                                                    const std::string &tmpfsOptions = "") {
        auto fs = std::unique_ptr<ScratchFileSystem>(new ScratchFileSystem);
        fs->mountPoint_ = fs->dir_.File("mnt");
        std::filesystem::create_directory(fs->mountPoint_);
        if (kind == Kind::Tmpfs) {
            const std::string options =
                "size=" + std::to_string(bytes) + (tmpfsOptions.empty() ? "" : "," + tmpfsOptions);
            if (::mount("tmpfs", fs->mountPoint_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
                whyNot = "cannot mount tmpfs: " + std::string(std::strerror(errno));
                return nullptr;
            }
        } else if (!fs->MountImage(kind, bytes, whyNot)) {
            return nullptr;
        }
        fs->mounted_ = true;
        // Where modes cannot be set (FAT through FUSE), the folder is open to
        // all as it is.
        std::error_code ignored;
        std::filesystem::permissions(fs->mountPoint_, std::filesystem::perms::all, ignored);
        return fs;
    }

    ~ScratchFileSystem() {
        if (mounted_ && ::umount(mountPoint_.c_str()) != 0)
            ::umount2(mountPoint_.c_str(), MNT_DETACH);
        if (!loopDevice_.empty())
            Run("losetup -d " + loopDevice_);
    }
    ScratchFileSystem(const ScratchFileSystem &) = delete;
    ScratchFileSystem &operator=(const ScratchFileSystem &) = delete;

    std::string File(const std::string &name) const { return mountPoint_ + "/" + name; }
    // The directory, ending in '/'.
    std::string Directory() const { return mountPoint_ + "/"; }

    // From now on nothing on it may change, not even for root.
    bool MakeReadOnly() const {
        return ::mount(nullptr, mountPoint_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

    // Writes a filler file until the file system has no block left.
    void Fill() const {
        const std::string filler = File("filler");
        std::ofstream out(filler, std::ios::binary);
        const std::string block(4096, 'f');
        while (out.write(block.data(), static_cast<std::streamsize>(block.size())) && out.flush())
            ;
    }

    // Makes empty files until the file system has no inode left.
    void FillInodes() const {
        for (int i = 0;; ++i) {
            const int fd =
                ::open(File("inode" + std::to_string(i)).c_str(), O_WRONLY | O_CREAT, 0644);
            if (fd < 0)
                return;
            ::close(fd);
        }
    }

  private:
    ScratchFileSystem() = default;

    static bool Run(const std::string &command) {
        return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
    }

    bool MountImage(Kind kind, size_t bytes, std::string &whyNot) {
        const bool fuse = kind != Kind::Ext2 && kind != Kind::Ext4;
        if (fuse && ::access("/dev/fuse", R_OK | W_OK) != 0) {
            whyNot = "no usable /dev/fuse";
            return false;
        }
        const std::string image = dir_.File("image");
        std::ofstream(image, std::ios::binary).close();
        std::filesystem::resize_file(image, static_cast<uintmax_t>(bytes));
        struct Tools {
            const char *Make;
            const char *Mount;
            bool NeedsBlockDevice;
        };
        const Tools tools =
            kind == Kind::Ext2    ? Tools{"mkfs.ext2 -q -F", "mount -t ext2 -o loop", false}
            : kind == Kind::Ext4  ? Tools{"mkfs.ext4 -q -F -m 0", "mount -t ext4 -o loop", false}
            : kind == Kind::Fat   ? Tools{"mkfs.vfat", "fusefat -o rw+", false}
            : kind == Kind::Exfat ? Tools{"mkfs.exfat", "mount.exfat-fuse", true}
                                  : Tools{"mkntfs -F -Q", "ntfs-3g", false};
        if (!Run(std::string(tools.Make) + " " + image)) {
            whyNot = std::string("cannot make the image with ") + tools.Make;
            return false;
        }
        std::string device = image;
        if (tools.NeedsBlockDevice) {
            const std::string name = OutputOf("losetup -f --show " + image + " 2>/dev/null");
            if (name.empty()) {
                whyNot = "cannot set up a loop device";
                return false;
            }
            loopDevice_ = name.substr(0, name.find('\n'));
            device = loopDevice_;
        }
        if (!Run(std::string(tools.Mount) + " " + device + " " + mountPoint_)) {
            whyNot = std::string("cannot mount the image with ") + tools.Mount;
            return false;
        }
        return true;
    }

    TempDir dir_;
    std::string mountPoint_;
    bool mounted_ = false;
    std::string loopDevice_;
};
