#pragma once

#include <glib-object.h>

// One handler connected to a signal, disconnected when this object goes. An
// object that is finalized first takes its handlers with it; the connection
// notices and leaves it alone.
class SignalConnection {
  public:
    SignalConnection() = default;
    SignalConnection(gpointer instance, gulong handler);
    SignalConnection(SignalConnection &&other) noexcept;
    SignalConnection &operator=(SignalConnection &&other) noexcept;
    SignalConnection(const SignalConnection &) = delete;
    SignalConnection &operator=(const SignalConnection &) = delete;
    ~SignalConnection() { Disconnect(); }

    void Disconnect();
    bool Connected() const;
    // While blocked the handler is skipped, for a change the code makes itself.
    void Block();
    void Unblock();

  private:
    void Watch();
    void Unwatch();

    GObject *instance_ = nullptr;
    gulong handler_ = 0;
};
