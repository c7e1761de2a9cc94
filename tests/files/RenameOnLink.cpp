// Plays another program that renames a file of its own over the holdings file
// at the worst moment of a save: right when the save has put its link to the
// old file into the backup folder, before its own rename. inotify tells it
// the moment, so the race is met every time rather than by chance.
//
// Usage: haruvest_rename_on_link FOLDER PREFIX FROM TO
// Watches FOLDER; once a name beginning with PREFIX appears there, renames
// FROM over TO and ends. "ready" on its standard output says it watches.
#include <climits>
#include <cstdio>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

int main(int argc, char *argv[]) {
    if (argc != 5)
        return 2;
    // A save that never comes must not leave the helper behind.
    ::alarm(30);
    const int watch = ::inotify_init1(IN_CLOEXEC);
    if (watch < 0 || ::inotify_add_watch(watch, argv[1], IN_CREATE | IN_MOVED_TO) < 0)
        return 1;
    std::printf("ready\n");
    std::fflush(stdout);
    alignas(inotify_event) char buffer[sizeof(inotify_event) + NAME_MAX + 1];
    for (;;) {
        const ssize_t got = ::read(watch, buffer, sizeof buffer);
        if (got <= 0)
            return 1;
        for (ssize_t at = 0; at < got;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            if (event->len > 0 && std::strncmp(event->name, argv[2], std::strlen(argv[2])) == 0)
                return std::rename(argv[3], argv[4]) == 0 ? 0 : 1;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}
