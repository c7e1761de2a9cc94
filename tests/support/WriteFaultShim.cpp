// Loaded with LD_PRELOAD into a test's child process, it makes one call that
// writes to a file fail as a full or failing disk would, so that a test can
// fail every step of a save in turn. Only calls on files under
// HARUVEST_FAULT_DIR count; the fault is set by
//   HARUVEST_FAULT_CALL   pwrite, fsync, ftruncate, fallocate, rename (renameat
//                         and renameat2 too) or link (linkat too)
//   HARUVEST_FAULT_AT     which call of that kind fails, counting from 1
//   HARUVEST_FAULT_COUNT  how many calls fail from that one on (1 by default),
//                         so that what a save does after a failure fails too
//   HARUVEST_FAULT_MATCH  where set, only calls on paths containing it count
//   HARUVEST_FAULT_ERRNO  the error number it fails with (EIO by default)
//   HARUVEST_FAULT_KILL   where set, the call does not fail: the process is
//                         killed right then (by SIGKILL, as kill -9 does),
//                         a pwrite having written half of its bytes
// A failing pwrite first writes half of its bytes, the worst a disk can do.
// When the fault has struck, the file HARUVEST_FAULT_STRUCK is created.
// With HARUVEST_FAULT_HANG set, the call that would fail never returns
// instead, so that a test can kill the process at that very step.
// With HARUVEST_FAULT_TRACE set, each of these calls that counts is also
// written to that file as one line, the call and the path ("fsync /d/f"), in
// the order made, so that a test can tell what reached the disk before what.
// With HARUVEST_FAULT_WRITE_DELAY set, each pwrite that counts writes its
// bytes as a slow disk would, a little at a time, taking that many
// microseconds for every MiB, so that a test can kill a program while a
// file is part written.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

bool UnderFaultDir(const std::string &path) {
    const char *dir = std::getenv("HARUVEST_FAULT_DIR");
    return dir != nullptr && path.compare(0, std::strlen(dir), dir) == 0;
}

std::string PathOf(int fd) {
    char link[64];
    char target[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = ::readlink(link, target, sizeof target - 1);
    return length > 0 ? std::string(target, static_cast<size_t>(length)) : std::string();
}

std::string PathAt(int dir, const char *name) {
    if (name[0] == '/' || dir == AT_FDCWD)
        return name;
    return PathOf(dir) + "/" + name;
}

void Trace(const char *call, const std::string &path) {
    const char *trace = std::getenv("HARUVEST_FAULT_TRACE");
    if (trace == nullptr)
        return;
    if (FILE *out = std::fopen(trace, "a")) {
        std::fprintf(out, "%s %s\n", call, path.c_str());
        std::fclose(out);
    }
}

long NumberFrom(const char *variable, long otherwise) {
    const char *value = std::getenv(variable);
    return value ? std::atol(value) : otherwise;
}

// Whether this call, the next of its kind on a file that counts, is to fail.
bool Strikes(const char *call, const std::string &path) {
    if (!UnderFaultDir(path))
        return false;
    Trace(call, path);
    const char *faulty = std::getenv("HARUVEST_FAULT_CALL");
    if (faulty == nullptr || std::strcmp(faulty, call) != 0)
        return false;
    const char *match = std::getenv("HARUVEST_FAULT_MATCH");
    if (match != nullptr && path.find(match) == std::string::npos)
        return false;
    static long calls = 0;
    const long first = NumberFrom("HARUVEST_FAULT_AT", 0);
    ++calls;
    if (calls < first || calls >= first + NumberFrom("HARUVEST_FAULT_COUNT", 1))
        return false;
    if (const char *struck = std::getenv("HARUVEST_FAULT_STRUCK"))
        ::close(::open(struck, O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    if (std::getenv("HARUVEST_FAULT_HANG") != nullptr)
        for (;;)
            ::pause();
    const char *error = std::getenv("HARUVEST_FAULT_ERRNO");
    errno = error ? std::atoi(error) : EIO;
    return true;
}

void KillWhereAsked() {
    if (std::getenv("HARUVEST_FAULT_KILL") != nullptr)
        ::kill(::getpid(), SIGKILL);
}

template <typename Function> Function Real(const char *name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

template <typename Write>
ssize_t WriteSlowly(Write real, int fd, const char *bytes, size_t count, off_t offset,
                    long long microsecondsPerMiB) {
    constexpr size_t Step = 64 << 10;
    size_t done = 0;
    while (done < count) {
        const size_t step = std::min(Step, count - done);
        const long long microseconds = microsecondsPerMiB * static_cast<long long>(step) >> 20;
        timespec wait{static_cast<time_t>(microseconds / 1000000),
                      static_cast<long>(microseconds % 1000000) * 1000};
        while (::nanosleep(&wait, &wait) != 0 && errno == EINTR)
            ;
        const ssize_t written = real(fd, bytes + done, step, offset + static_cast<off_t>(done));
        if (written <= 0)
            return done > 0 ? static_cast<ssize_t>(done) : written;
        done += static_cast<size_t>(written);
    }
    return static_cast<ssize_t>(done);
}

} // namespace

extern "C" {

ssize_t pwrite64(int fd, const void *buffer, size_t count, off_t offset) {
    static const auto real = Real<ssize_t (*)(int, const void *, size_t, off_t)>("pwrite64");
    const std::string path = PathOf(fd);
    if (Strikes("pwrite", path)) {
        const int error = errno;
        real(fd, buffer, count / 2, offset);
        KillWhereAsked();
        errno = error;
        return -1;
    }
    const char *delay = std::getenv("HARUVEST_FAULT_WRITE_DELAY");
    if (delay == nullptr || !UnderFaultDir(path))
        return real(fd, buffer, count, offset);
    return WriteSlowly(real, fd, static_cast<const char *>(buffer), count, offset,
                       std::atoll(delay));
}

ssize_t pwrite(int fd, const void *buffer, size_t count, off_t offset) {
    return pwrite64(fd, buffer, count, offset);
}

int fsync(int fd) {
    static const auto real = Real<int (*)(int)>("fsync");
    return Strikes("fsync", PathOf(fd)) ? -1 : real(fd);
}

int ftruncate64(int fd, off_t length) {
    static const auto real = Real<int (*)(int, off_t)>("ftruncate64");
    return Strikes("ftruncate", PathOf(fd)) ? -1 : real(fd, length);
}

int ftruncate(int fd, off_t length) {
    return ftruncate64(fd, length);
}

int fallocate64(int fd, int mode, off_t offset, off_t length) {
    static const auto real = Real<int (*)(int, int, off_t, off_t)>("fallocate64");
    return Strikes("fallocate", PathOf(fd)) ? -1 : real(fd, mode, offset, length);
}

int fallocate(int fd, int mode, off_t offset, off_t length) {
    return fallocate64(fd, mode, offset, length);
}

int rename(const char *from, const char *to) {
    static const auto real = Real<int (*)(const char *, const char *)>("rename");
    return Strikes("rename", to) ? -1 : real(from, to);
}

int link(const char *from, const char *to) {
    static const auto real = Real<int (*)(const char *, const char *)>("link");
    return Strikes("link", to) ? -1 : real(from, to);
}

// The same calls relative to a directory's descriptor.
int renameat(int fromDir, const char *from, int toDir, const char *to) {
    static const auto real = Real<int (*)(int, const char *, int, const char *)>("renameat");
    return Strikes("rename", PathAt(toDir, to)) ? -1 : real(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char *from, int toDir, const char *to, unsigned flags) {
    static const auto real =
        Real<int (*)(int, const char *, int, const char *, unsigned)>("renameat2");
    return Strikes("rename", PathAt(toDir, to)) ? -1 : real(fromDir, from, toDir, to, flags);
}

int linkat(int fromDir, const char *from, int toDir, const char *to, int flags) {
    static const auto real = Real<int (*)(int, const char *, int, const char *, int)>("linkat");
    return Strikes("link", PathAt(toDir, to)) ? -1 : real(fromDir, from, toDir, to, flags);
}

} // extern "C"
