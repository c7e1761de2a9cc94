#pragma once

#include <glib.h>

#include "ui/gtk/HandlerError.h"

// A member function that the main loop calls when idle or at an interval, for
// as long as it returns true; removed when this object goes. An error that
// leaves the function goes to the HandlerErrorSink and ends the source.
class MainLoopSource {
  public:
    MainLoopSource() = default;
    MainLoopSource(const MainLoopSource &) = delete;
    MainLoopSource &operator=(const MainLoopSource &) = delete;
    ~MainLoopSource() { Stop(); }

    // A priority above G_PRIORITY_DEFAULT runs the function before the
    // events that are already waiting.
    template <auto Handler, typename Owner>
    void StartIdle(Owner *owner, gint priority = G_PRIORITY_DEFAULT_IDLE) {
        Stop();
        Bind<Handler>(owner);
        id_ = g_idle_add_full(priority, &MainLoopSource::Dispatch, this, nullptr);
    }
    template <auto Handler, typename Owner> void StartTimeout(Owner *owner, guint milliseconds) {
        Stop();
        Bind<Handler>(owner);
        id_ = g_timeout_add(milliseconds, &MainLoopSource::Dispatch, this);
    }
    // Also from inside the function itself.
    void Stop() {
        if (id_ != 0)
            g_source_remove(id_);
        id_ = 0;
    }
    bool Active() const { return id_ != 0; }

  private:
    template <auto Handler, typename Owner> void Bind(Owner *owner) {
        owner_ = owner;
        call_ = [](void *self) { return (static_cast<Owner *>(self)->*Handler)(); };
    }

    static gboolean Dispatch(gpointer data) {
        auto *source = static_cast<MainLoopSource *>(data);
        const guint id = source->id_;
        bool again = false;
        try {
            again = source->call_(source->owner_);
        } catch (...) {
            ReportHandlerError();
        }
        // Stopped or started anew from inside: this source is already gone.
        if (source->id_ != id)
            return FALSE;
        // Returning FALSE removes the source; its id must not be removed again.
        if (!again)
            source->id_ = 0;
        return again ? TRUE : FALSE;
    }

    guint id_ = 0;
    void *owner_ = nullptr;
    bool (*call_)(void *) = nullptr;
};
