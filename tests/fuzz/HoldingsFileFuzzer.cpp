#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "SaveRoundTrip.h"
#include "TempDir.h"

// Takes any bytes as the holdings file: once it loads, a save must write a
// file that loads back as the same table and saves again to the same bytes,
// under the fingerprint of those bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const TempDir dir(MemoryScratchParent());
    static const std::string path = dir.File("Dorvanta.csv");
    WriteBytes(path, std::string_view(reinterpret_cast<const char *>(data), size));
    const std::string fault = SaveRoundTripFault(path);
    if (!fault.empty()) {
        std::fprintf(stderr, "%s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
