#pragma once

#include <string_view>
#include <sys/types.h>

// Writes all the bytes at the offset, retrying interrupted and partial
// writes; false with errno set when a write fails.
bool WriteAllAt(int fd, std::string_view bytes, off_t offset);
