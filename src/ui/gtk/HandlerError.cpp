#include "ui/gtk/HandlerError.h"

#include <exception>

namespace {

// Only the event-loop thread runs handlers.
HandlerErrorSink *CurrentSink = nullptr;

} // namespace

HandlerErrorSink::HandlerErrorSink(std::function<void()> report)
    : report_(std::move(report)), previous_(CurrentSink) {
    CurrentSink = this;
}

HandlerErrorSink::~HandlerErrorSink() {
    CurrentSink = previous_;
}

void ReportHandlerError() noexcept {
    if (CurrentSink == nullptr)
        std::terminate();
    try {
        CurrentSink->report_();
    } catch (...) {
        // The sink could not even take the error; there is nowhere else to go.
    }
}
