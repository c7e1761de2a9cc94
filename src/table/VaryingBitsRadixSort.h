#pragma once

#include <span>

#include "table/SortKey.h"

// Sorts the packed entries largest first by a stable radix sort over only the
// stretch of key bits that differs between them, each entry narrowed to that
// stretch and its position in 64 bits. The entries must come with equal keys
// in ascending positions, as a sort's list in row order does; the order is
// then the one that sorting the entries themselves gives.
//
// Puts the positions of the sorted entries into the first int slots of the
// entries' memory (see IntSlots) and says so, or, when the stretch and the
// positions do not fit 64 bits, returns false and leaves the entries as they
// were. The back half of the entries' memory holds the other list of each
// pass, so the sort takes no memory of its own beyond its counts.
bool OrderByVaryingKeyBits(std::span<PackedSortEntry> entries);
