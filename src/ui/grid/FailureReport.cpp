#include "ui/grid/FailureReport.h"

#include <exception>

#include <glibmm/exception.h>
#include <glibmm/main.h>

std::string CurrentErrorMessage() {
    try {
        throw;
    } catch (const std::exception &error) {
        return error.what();
    } catch (const Glib::Exception &error) {
        return error.what();
    } catch (...) {
        return "Unknown exception";
    }
}

FailureReport::~FailureReport() {
    handOn_.disconnect();
}

void FailureReport::ReportCurrentError() noexcept {
    if (handOn_.connected())
        return;
    // Without memory even for the message the error can only be dropped.
    try {
        message_ = CurrentErrorMessage();
        handOn_ = Glib::signal_idle().connect(sigc::mem_fun(*this, &FailureReport::HandOn));
    } catch (...) {
    }
}

bool FailureReport::HandOn() {
    // Still connected while the listener shows the error, so that what fails
    // meanwhile is not queued behind it.
    try {
        failure_.emit(message_);
    } catch (...) {
    }
    handOn_.disconnect();
    return false;
}
