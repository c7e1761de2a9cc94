#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

// A fresh directory for one test, in the temporary directory (TMPDIR, which
// a test program's run folder sets, else /tmp) or in another parent, removed
// with everything in it when the test ends. It is open to all users so that a
// child process that has dropped its privileges can reach the files inside.
class TempDir {
  public:
    explicit TempDir(const std::string &parent = std::filesystem::temp_directory_path().string()) {
        std::string pattern = parent + "/haruvest-test-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
        std::filesystem::permissions(path_, std::filesystem::perms::all);
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::all, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    std::string Path() const { return path_; }
    // The path with its trailing separator, as the program keeps its directory.
    std::string Directory() const { return path_ + "/"; }
    std::string File(const std::string &name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

// A parent for scratch directories where syncing a file costs nothing, for
// code that saves thousands of times a second: the memory file system where
// there is one.
inline std::string MemoryScratchParent() {
    return std::filesystem::is_directory("/dev/shm") ? "/dev/shm"
                                                     : std::filesystem::temp_directory_path();
}

inline std::string ReadBytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string &path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline bool FileExists(const std::string &path) {
    return std::filesystem::exists(path);
}

// The names in a directory, sorted, hidden ones included.
inline std::vector<std::string> FileNamesIn(const std::string &directory) {
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
