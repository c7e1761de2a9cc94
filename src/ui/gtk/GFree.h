#pragma once

#include <memory>

#include <glib.h>

// A buffer that GLib or GTK hands over to be released with g_free.
struct GFreeDeleter {
    void operator()(void *buffer) const { g_free(buffer); }
};
template <typename T> using GFreePtr = std::unique_ptr<T, GFreeDeleter>;
