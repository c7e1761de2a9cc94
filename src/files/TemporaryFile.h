#pragma once

#include <string>
#include <sys/stat.h>

// The hidden file beside a file being saved that receives the new content
// before it is renamed over the old one: "Dorvanta.csv" is written as
// ".Dorvanta.csv.saving" in the same directory. The name is fixed, so a
// leftover of a save cut short by a crash is recognisable, is never read as
// data, and is taken over by the next save instead of piling up.
//
// The file is held under an exclusive lock from its creation until it is
// closed, so two saves of one file never share it. It is removed again when
// it goes out of scope without having been renamed.
class TemporaryFile {
  public:
    // Creates the file beside target, removing a leftover that no save holds.
    // When the directory does not take the new file, IsOpen() is false and
    // Error() tells why.
    // Raises EFCreateError (naming path) when another save holds the file.
    TemporaryFile(const std::string &path, const std::string &target);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    int Error() const { return error_; }
    int Get() const { return fd_; }

    // Renames the file over target; false with errno set when that failed.
    // From then on the file is the target and is no longer removed.
    bool RenameOver(const std::string &target);

    enum class Placed { Replaced, OtherFileThere, Failed };
    // The same, only where target still names the file that was examined
    // (old; nothing where there was none): another program may have put a
    // file of its own there meanwhile, which stays at its name. Where the
    // file system can, the two files are exchanged in one step and what came
    // out is looked at, so that no moment is left in which such a file could
    // be replaced unseen; elsewhere the name is looked at just before the
    // rename. Failed leaves errno telling why.
    Placed ReplaceExpected(const std::string &target, const struct stat *old);

  private:
    Placed ReplaceAfterLook(const std::string &target, const struct stat *old);

    std::string name_;
    int fd_ = -1;
    int error_ = 0;
    bool renamed_ = false;
};

// Removes what a save of target cut short by a crash or a kill left beside
// it, unless a save in progress holds it. The next save would remove it too,
// but a settings file that already holds its text is never written again,
// so the start removes it instead of leaving it for ever.
void RemoveSaveLeftover(const std::string &target);
