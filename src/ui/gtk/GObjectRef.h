#pragma once

#include <utility>

#include <glib-object.h>

// Holds one reference to a GObject: taken when the holder is made or copied,
// dropped when it goes. A widget not yet put into a container comes with a
// floating reference, which the holder takes over as its own.
template <typename T> class GObjectRef {
  public:
    GObjectRef() = default;
    explicit GObjectRef(T *object) : object_(object) {
        if (object_)
            g_object_ref_sink(object_);
    }
    // For an object that comes with a full reference of its own, handed over.
    static GObjectRef Adopt(T *object) {
        GObjectRef ref;
        ref.object_ = object;
        return ref;
    }
    GObjectRef(const GObjectRef &other) : object_(other.object_) {
        if (object_)
            g_object_ref(object_);
    }
    GObjectRef(GObjectRef &&other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    GObjectRef &operator=(GObjectRef other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }
    ~GObjectRef() {
        if (object_)
            g_object_unref(object_);
    }

    T *get() const { return object_; }
    T *operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }
    // Gives the reference up to the caller, for a C function that returns a
    // new reference (ATK's ref_child, for one); the holder is then empty.
    [[nodiscard]] T *release() { return std::exchange(object_, nullptr); }

  private:
    T *object_ = nullptr;
};

// Hands the reference to owner, which drops it when it is finalized, as a
// widget owns the objects the toolkit makes for it. key names the place;
// another object handed over under the same key replaces this one.
template <typename T> void GiveToObject(gpointer owner, const char *key, GObjectRef<T> object) {
    g_object_set_data_full(G_OBJECT(owner), key, object.release(), g_object_unref);
}

// Drops one reference, for a GLib container whose entries hold one each
// (g_ptr_array_new_full).
inline void DropObjectReference(gpointer object) {
    g_object_unref(object);
}
