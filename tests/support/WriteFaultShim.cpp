// Loaded with LD_PRELOAD into a test's child process, it makes one call that
// writes to a file fail as a full or failing disk would, so that a test can
// fail every step of a save in turn. Only calls on files under
// HARUVEST_FAULT_DIR count; the fault is set by
//   HARUVEST_FAULT_CALL   pwrite, fsync, ftruncate, fallocate, rename or link
//   HARUVEST_FAULT_AT     which call of that kind fails, counting from 1
//   HARUVEST_FAULT_ERRNO  the error number it fails with (EIO by default)
// A failing pwrite first writes half of its bytes, the worst a disk can do.
// When the fault has struck, the file HARUVEST_FAULT_STRUCK is created.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

bool UnderFaultDir(const std::string &path) {
    const char *dir = std::getenv("HARUVEST_FAULT_DIR");
    return dir != nullptr && path.compare(0, std::strlen(dir), dir) == 0;
}

bool DescribesFileUnderFaultDir(int fd) {
    char link[64];
    char target[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = ::readlink(link, target, sizeof target - 1);
    return length > 0 && UnderFaultDir(std::string(target, static_cast<size_t>(length)));
}

// Whether this call, the next of its kind on a file that counts, is to fail.
bool Strikes(const char *call) {
    const char *faulty = std::getenv("HARUVEST_FAULT_CALL");
    if (faulty == nullptr || std::strcmp(faulty, call) != 0)
        return false;
    static long calls = 0;
    if (++calls != std::atol(std::getenv("HARUVEST_FAULT_AT") ? std::getenv("HARUVEST_FAULT_AT") : "0"))
        return false;
    if (const char *struck = std::getenv("HARUVEST_FAULT_STRUCK"))
        ::close(::open(struck, O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    const char *error = std::getenv("HARUVEST_FAULT_ERRNO");
    errno = error ? std::atoi(error) : EIO;
    return true;
}

template <typename Function> Function Real(const char *name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

ssize_t pwrite64(int fd, const void *buffer, size_t count, off_t offset) {
    static const auto real = Real<ssize_t (*)(int, const void *, size_t, off_t)>("pwrite64");
    if (DescribesFileUnderFaultDir(fd) && Strikes("pwrite")) {
        const int error = errno;
        real(fd, buffer, count / 2, offset);
        errno = error;
        return -1;
    }
    return real(fd, buffer, count, offset);
}

ssize_t pwrite(int fd, const void *buffer, size_t count, off_t offset) {
    return pwrite64(fd, buffer, count, offset);
}

int fsync(int fd) {
    static const auto real = Real<int (*)(int)>("fsync");
    return DescribesFileUnderFaultDir(fd) && Strikes("fsync") ? -1 : real(fd);
}

int ftruncate64(int fd, off_t length) {
    static const auto real = Real<int (*)(int, off_t)>("ftruncate64");
    return DescribesFileUnderFaultDir(fd) && Strikes("ftruncate") ? -1 : real(fd, length);
}

int ftruncate(int fd, off_t length) { return ftruncate64(fd, length); }

int fallocate64(int fd, int mode, off_t offset, off_t length) {
    static const auto real = Real<int (*)(int, int, off_t, off_t)>("fallocate64");
    return DescribesFileUnderFaultDir(fd) && Strikes("fallocate") ? -1
                                                                  : real(fd, mode, offset, length);
}

int fallocate(int fd, int mode, off_t offset, off_t length) {
    return fallocate64(fd, mode, offset, length);
}

int rename(const char *from, const char *to) {
    static const auto real = Real<int (*)(const char *, const char *)>("rename");
    return UnderFaultDir(from) && Strikes("rename") ? -1 : real(from, to);
}

int link(const char *from, const char *to) {
    static const auto real = Real<int (*)(const char *, const char *)>("link");
    return UnderFaultDir(from) && Strikes("link") ? -1 : real(from, to);
}

} // extern "C"
