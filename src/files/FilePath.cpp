/*
 * Cuts paths at their last separator and follows links at a path's end one step at a time, with
 * DirectoryPart anchoring relative targets.
 */
#include "files/FilePath.h"

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

std::string ExtractFileDir(const std::string &path) {
    const auto separator = path.find_last_of("/\\");
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

std::string DirectoryPart(const std::string &path) {
    const auto separator = path.rfind('/');
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

std::string FollowSymbolicLinks(const std::string &path) {
    std::string current = path;
    // The system gives up after as many links; opening the path then tells
    // the user so.
    constexpr int MaxLinks = 40;
    for (int followed = 0; followed < MaxLinks; ++followed) {
        struct stat info {};
        // Ends at the first name that is no link, or that cannot be looked up, such as a file yet
        // to be created.
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return current;
        std::string target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
        // readlink cuts a long target without an error, so a full buffer counts as failure.
        if (length <= 0 || static_cast<size_t>(length) >= target.size())
            return current;
        target.resize(static_cast<size_t>(length));
        // A link "/a/b/x" to "../c.csv" becomes "/a/b/../c.csv".
        current = target.front() == '/' ? target : DirectoryPart(current) + target;
    }
    return current;
}
