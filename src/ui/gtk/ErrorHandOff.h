#pragma once

#include <string>

#include "ui/gtk/Listeners.h"
#include "ui/gtk/MainLoopSource.h"

// The message of the error being handled; call it only inside a catch block.
std::string CurrentErrorMessage();

// Holds the error of a signal handler, which must not let it out, since GTK
// calls the handlers from C, until the window can show it. An error is handed on from the main loop
// once its handler has unwound, so that showing it never runs a dialog inside a half-done handler.
// Errors that come while one is still waiting or being shown are dropped: mostly they are the same
// failure again, from the events that followed it.
class ErrorHandOff {
  public:
    using Listener = Listeners<const std::string &>::Listener;

    ErrorHandOff() = default;
    ErrorHandOff(const ErrorHandOff &) = delete;
    ErrorHandOff &operator=(const ErrorHandOff &) = delete;

    // Takes the error being handled; call it only inside a catch block.
    void ReportCurrentError() noexcept;
    // Called from the main loop with the message of each error handed on,
    // in the order the listeners came, while the token lives.
    [[nodiscard]] ListenerToken OnFailure(Listener listener) {
        return listeners_.Add(std::move(listener));
    }

  private:
    bool HandOn();

    std::string message_;
    MainLoopSource handOn_;
    Listeners<const std::string &> listeners_;
};

// Runs a handler that fails again each time it runs for as long as its cause
// lasts, as a paint does at every redraw, the one after its own error dialog
// included. Only the first failure of a run is reported, or the dialog would
// come back for ever.
class RecurringHandlerGuard {
  public:
    explicit RecurringHandlerGuard(ErrorHandOff &report) : report_(report) {}

    template <typename Body> void Run(Body &&body) noexcept {
        try {
            body();
            failing_ = false;
        } catch (...) {
            if (!failing_)
                report_.ReportCurrentError();
            failing_ = true;
        }
    }

  private:
    ErrorHandOff &report_;
    bool failing_ = false;
};
