/*
 * Ties a GObject signal handler to the life of a C++ object. The instance is held by a GLib weak
 * pointer, which becomes null when the instance goes, so Connected() is asked before the handler
 * is touched. GLib registers the address of instance_, so Unwatch() must come before that member
 * is overwritten.
 */
#include "ui/gtk/SignalConnection.h"

#include <utility>

SignalConnection::SignalConnection(gpointer instance, gulong handler)
    : instance_(G_OBJECT(instance)), handler_(handler) {
    Watch();
}

SignalConnection::SignalConnection(SignalConnection &&other) noexcept {
    *this = std::move(other);
}

SignalConnection &SignalConnection::operator=(SignalConnection &&other) noexcept {
    if (this == &other)
        return *this;
    // The old handler's id is about to be overwritten, so it is disconnected first.
    Disconnect();
    // The weak pointer is the member's address, which moves with it.
    other.Unwatch();
    instance_ = std::exchange(other.instance_, nullptr);
    handler_ = std::exchange(other.handler_, 0);
    Watch();
    return *this;
}

void SignalConnection::Watch() {
    if (instance_)
        g_object_add_weak_pointer(instance_, reinterpret_cast<gpointer *>(&instance_));
}

void SignalConnection::Unwatch() {
    if (instance_)
        g_object_remove_weak_pointer(instance_, reinterpret_cast<gpointer *>(&instance_));
}

bool SignalConnection::Connected() const {
    return instance_ && g_signal_handler_is_connected(instance_, handler_);
}

void SignalConnection::Disconnect() {
    if (Connected())
        g_signal_handler_disconnect(instance_, handler_);
    // Needed even when the handler is already gone: the instance may live on and would later write
    // to instance_.
    Unwatch();
    instance_ = nullptr;
    handler_ = 0;
}

void SignalConnection::Block() {
    if (Connected())
        g_signal_handler_block(instance_, handler_);
}

void SignalConnection::Unblock() {
    if (Connected())
        g_signal_handler_unblock(instance_, handler_);
}
