#pragma once

#include <string>

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes. Its path ends in '/'.
class TempDirectory {
  public:
    TempDirectory();
    ~TempDirectory();
    TempDirectory(const TempDirectory &) = delete;
    TempDirectory &operator=(const TempDirectory &) = delete;

    const std::string &Path() const { return path_; }

  private:
    std::string path_;
};

std::string ReadFileBytes(const std::string &path);
void WriteBytes(const std::string &path, const std::string &bytes);
bool FileExists(const std::string &path);
