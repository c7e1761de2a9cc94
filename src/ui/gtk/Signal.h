#pragma once

#include <type_traits>

#include <glib-object.h>

#include "ui/gtk/HandlerError.h"
#include "ui/gtk/SignalConnection.h"
#include "ui/gtk/SignalFit.h"

// Whether a handler runs before the emitting object's own class handler or
// after it.
enum class SignalStage { BeforeClass, AfterClass };

// Connects a GTK signal to a member function, which takes the signal's
// arguments after the emitting object, in their C types:
//
//     clicked_ = ConnectSignal<&TForm1::OnSaveClicked>(button, "clicked", this);
//
// The static thunk in between is made from the member function's own type,
// so a handler whose arguments do not fit its declaration does not build
// silently wrong through a cast. A handler that returns bool answers GTK
// with a gboolean. An error that leaves it goes to the HandlerErrorSink, or
// to the owner's own Failed (a noexcept member function, called inside the
// catch block) where one is given; GTK then hears FailureAnswer. In a debug
// build a handler whose C types do not fit the signal's, as GLib knows them,
// is not connected, and GLib's log hears why.
template <auto Handler, auto FailureAnswer, auto Failed> struct SignalThunk;

template <typename Owner, typename Result, typename... Args, Result (Owner::*Handler)(Args...),
          auto FailureAnswer, auto Failed>
struct SignalThunk<Handler, FailureAnswer, Failed> {
    using CResult = std::conditional_t<std::is_same_v<Result, bool>, gboolean, Result>;

    static bool Fits(gpointer instance, const char *signal) {
        return HandlerFitsSignal(instance, signal, CValueTypeOf<CResult>(),
                                 {CValueTypeOf<Args>()...});
    }

    static CResult Call(gpointer, Args... args, gpointer data) {
        auto *owner = static_cast<Owner *>(data);
        try {
            if constexpr (std::is_void_v<Result>)
                (owner->*Handler)(args...);
            else
                return static_cast<CResult>((owner->*Handler)(args...));
        } catch (...) {
            if constexpr (std::is_null_pointer_v<decltype(Failed)>)
                ReportHandlerError();
            else
                (owner->*Failed)();
            if constexpr (!std::is_void_v<Result>)
                return static_cast<CResult>(FailureAnswer);
        }
    }
};

template <auto Handler, auto FailureAnswer = false, auto Failed = nullptr, typename Owner>
SignalConnection ConnectSignal(gpointer instance, const char *signal, Owner *owner,
                               SignalStage stage = SignalStage::BeforeClass) {
    using Thunk = SignalThunk<Handler, FailureAnswer, Failed>;
#ifndef NDEBUG
    if (!Thunk::Fits(instance, signal))
        return {};
#endif
    const GCallback thunk = G_CALLBACK(&Thunk::Call);
    return SignalConnection(instance, stage == SignalStage::AfterClass
                                          ? g_signal_connect_after(instance, signal, thunk, owner)
                                          : g_signal_connect(instance, signal, thunk, owner));
}
