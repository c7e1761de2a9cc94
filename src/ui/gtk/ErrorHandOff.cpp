#include "ui/gtk/ErrorHandOff.h"

#include <exception>

std::string CurrentErrorMessage() {
    try {
        throw;
    } catch (const std::exception &error) {
        return error.what();
    } catch (...) {
        return "Unknown exception";
    }
}

void ErrorHandOff::ReportCurrentError() noexcept {
    if (handOn_.Active())
        return;
    // Without memory even for the message the error can only be dropped.
    try {
        message_ = CurrentErrorMessage();
        handOn_.StartIdle<&ErrorHandOff::HandOn>(this);
    } catch (...) {
    }
}

bool ErrorHandOff::HandOn() {
    // Still active while the listener shows the error, so that what fails
    // meanwhile is not queued behind it.
    try {
        listeners_.Call(message_);
    } catch (...) {
    }
    handOn_.Stop();
    return false;
}
