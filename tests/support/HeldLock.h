#pragma once

#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

// An exclusive lock held on a file through an open file description of its
// own, as another process would hold it.
class HeldLock {
  public:
    explicit HeldLock(const std::string &path) : fd_(open(path.c_str(), O_RDONLY)) {
        if (fd_ < 0 || flock(fd_, LOCK_EX) != 0) {
            ADD_FAILURE() << "cannot lock " << path;
        }
    }
    ~HeldLock() { Release(); }
    HeldLock(const HeldLock &) = delete;
    HeldLock &operator=(const HeldLock &) = delete;

    void Release() {
        if (fd_ >= 0) {
            close(fd_);
            fd_ = -1;
        }
    }

  private:
    int fd_;
};
