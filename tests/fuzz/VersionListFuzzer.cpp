#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "files/VersionList.h"

namespace {

void Require(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

// Reads any bytes as the backup folder's list, then checks the round trip:
// what was read, written and read again, is a whole list with the same
// versions, each field the same, and the same next number.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const VersionList read =
        ParseVersionList(std::string_view(reinterpret_cast<const char *>(data), size));
    Require(read.Next >= 1);
    const VersionList again = ParseVersionList(VersionListText(read));
    Require(!again.Damaged && again.Next == read.Next &&
            again.Versions.size() == read.Versions.size());
    for (std::size_t i = 0; i < read.Versions.size(); ++i) {
        const KeptVersion &a = read.Versions[i];
        const KeptVersion &b = again.Versions[i];
        Require(a.Sequence == b.Sequence && a.Day == b.Day && a.Device == b.Device &&
                a.Inode == b.Inode && a.Size == b.Size && a.Fingerprint == b.Fingerprint &&
                a.Name == b.Name);
    }
    return 0;
}
