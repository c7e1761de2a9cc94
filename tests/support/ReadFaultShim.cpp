// Loaded with LD_PRELOAD into a test's child process, it makes reads of one
// file misbehave as a failing disk or an odd file system would. The file is
// named by HARUVEST_FAULT_FILE (its full path), the fault by
// HARUVEST_FAULT_READ:
//   eio-after:N  reads deliver the first N bytes, then fail with EIO
//   short:N      no read delivers more than N bytes
//   eintr        every other read is interrupted before it delivers anything
// Reads of every other file pass through unchanged.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <unistd.h>

namespace {

using ReadFunction = ssize_t (*)(int, void *, size_t);

bool IsFaultyFile(int fd) {
    const char *faulty = std::getenv("HARUVEST_FAULT_FILE");
    if (faulty == nullptr)
        return false;
    char link[64];
    char target[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = ::readlink(link, target, sizeof target - 1);
    return length > 0 && std::string(target, static_cast<size_t>(length)) == faulty;
}

size_t NumberAfter(const char *fault, const char *prefix) {
    return static_cast<size_t>(std::strtoull(fault + std::strlen(prefix), nullptr, 10));
}

} // namespace

extern "C" ssize_t read(int fd, void *buffer, size_t count) {
    static const auto realRead = reinterpret_cast<ReadFunction>(::dlsym(RTLD_NEXT, "read"));
    static bool interruptNext = true;
    const char *fault = std::getenv("HARUVEST_FAULT_READ");
    if (fault == nullptr || !IsFaultyFile(fd))
        return realRead(fd, buffer, count);
    if (std::strncmp(fault, "eio-after:", 10) == 0) {
        const size_t limit = NumberAfter(fault, "eio-after:");
        const off_t offset = ::lseek(fd, 0, SEEK_CUR);
        if (offset >= 0 && static_cast<size_t>(offset) >= limit) {
            errno = EIO;
            return -1;
        }
        return realRead(fd, buffer, std::min(count, limit - static_cast<size_t>(offset)));
    }
    if (std::strncmp(fault, "short:", 6) == 0)
        return realRead(fd, buffer, std::min(count, NumberAfter(fault, "short:")));
    if (std::strcmp(fault, "eintr") == 0) {
        interruptNext = !interruptNext;
        if (!interruptNext) {
            errno = EINTR;
            return -1;
        }
    }
    return realRead(fd, buffer, count);
}
