#pragma once

#include <type_traits>

#include <glib-object.h>

#include "ui/gtk/HandlerError.h"
#include "ui/gtk/SignalConnection.h"

// Connects a GTK signal to a member function, which takes the signal's
// arguments after the emitting object, in their C types:
//
//     clicked_ = ConnectSignal<&TForm1::OnSaveClicked>(button, "clicked", this);
//
// The static thunk in between is made from the member function's own type,
// so a handler whose arguments do not fit its declaration does not build
// silently wrong through a cast. A handler that returns bool answers GTK
// with a gboolean; an error that leaves it goes to the HandlerErrorSink, and
// GTK then hears FALSE (the event goes on to the next handler).
template <auto Handler> struct SignalThunk;

template <typename Owner, typename Result, typename... Args, Result (Owner::*Handler)(Args...)>
struct SignalThunk<Handler> {
    using CResult = std::conditional_t<std::is_same_v<Result, bool>, gboolean, Result>;

    static CResult Call(gpointer, Args... args, gpointer owner) {
        try {
            if constexpr (std::is_void_v<Result>)
                (static_cast<Owner *>(owner)->*Handler)(args...);
            else
                return static_cast<CResult>((static_cast<Owner *>(owner)->*Handler)(args...));
        } catch (...) {
            ReportHandlerError();
            if constexpr (!std::is_void_v<Result>)
                return CResult{};
        }
    }
};

template <auto Handler, typename Owner>
SignalConnection ConnectSignal(gpointer instance, const char *signal, Owner *owner) {
    return SignalConnection(
        instance,
        g_signal_connect(instance, signal, G_CALLBACK(&SignalThunk<Handler>::Call), owner));
}
