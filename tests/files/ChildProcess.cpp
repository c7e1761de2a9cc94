/*
 * Carries a string out of a forked child through a pipe: the child writes and exits, the parent
 * reads to end of file, reaps it, then judges text and exit status.
 */
#include "ChildProcess.h"

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Split in two because a hex escape takes in all hex digits that follow: joined, it would swallow
// the "ca" of "cannot".
constexpr char Unprivileged[] = "\x01"
                                "cannot drop privileges";
constexpr unsigned NobodyId = 65534;

// Does not return; _exit skips the exit handlers and stdio buffers inherited from the parent.
void WriteAllAndExit(int fd, const std::string &text) {
    const char *data = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written <= 0)
            break;
        data += written;
        left -= static_cast<size_t>(written);
    }
    ::_exit(0);
}

} // namespace

std::optional<std::string> RunInChild(const std::function<std::string()> &body, bool unprivileged) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return "pipe failed";
    const pid_t child = ::fork();
    if (child < 0)
        return "fork failed";
    if (child == 0) {
        ::close(pipeFds[0]);
        // Group first: after setuid gives up root, setgid would be refused.
        if (unprivileged && ::geteuid() == 0 &&
            (::setgid(NobodyId) != 0 || ::setuid(NobodyId) != 0))
            WriteAllAndExit(pipeFds[1], Unprivileged);
        WriteAllAndExit(pipeFds[1], body());
    }
    ::close(pipeFds[1]);
    std::string text;
    char buffer[4096];
    ssize_t got;
    // Read before waitpid: a child whose text overfills the pipe blocks until it is drained.
    while ((got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(got));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (text == Unprivileged)
        return std::nullopt;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "child failed";
    return text;
}
