#pragma once

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

#include "TempDir.h"

// A small file system of its own, mounted on a fresh directory for one test
// and unmounted when the test ends: tmpfs for a disk that fills up, ext2 on a
// loop device for a file system that cannot reserve space. Mounting needs
// root; where the machine does not allow it, Mount gives nothing and says why.
class ScratchFileSystem {
  public:
    enum class Kind { Tmpfs, Ext2 };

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
        } else {
            const std::string image = fs->dir_.File("ext2.img");
            std::ofstream(image, std::ios::binary).close();
            std::filesystem::resize_file(image, static_cast<uintmax_t>(bytes));
            const std::string make = "mkfs.ext2 -q -F " + image + " >/dev/null 2>&1";
            const std::string mount =
                "mount -t ext2 -o loop " + image + " " + fs->mountPoint_ + " >/dev/null 2>&1";
            if (std::system(make.c_str()) != 0 || std::system(mount.c_str()) != 0) {
                whyNot = "cannot make and loop-mount an ext2 image";
                return nullptr;
            }
        }
        fs->mounted_ = true;
        std::filesystem::permissions(fs->mountPoint_, std::filesystem::perms::all);
        return fs;
    }

    ~ScratchFileSystem() {
        if (mounted_ && ::umount(mountPoint_.c_str()) != 0)
            ::umount2(mountPoint_.c_str(), MNT_DETACH);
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
            const int fd = ::open(File("inode" + std::to_string(i)).c_str(), O_WRONLY | O_CREAT, 0644);
            if (fd < 0)
                return;
            ::close(fd);
        }
    }

  private:
    ScratchFileSystem() = default;

    TempDir dir_;
    std::string mountPoint_;
    bool mounted_ = false;
};
