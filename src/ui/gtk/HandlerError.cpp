#include "ui/gtk/HandlerError.h"

#include <exception>

namespace {

// What the sink in place does with an error; only the event-loop thread runs
// handlers.
const std::function<void()> *CurrentReport = nullptr;

} // namespace

HandlerErrorSink::HandlerErrorSink(std::function<void()> report)
    : report_(std::move(report)), previous_(CurrentReport) {
    CurrentReport = &report_;
}

HandlerErrorSink::~HandlerErrorSink() {
    CurrentReport = previous_;
}

void ReportHandlerError() noexcept {
    if (CurrentReport == nullptr)
        std::terminate();
    try {
        (*CurrentReport)();
    } catch (...) {
        // The sink could not even take the error; there is nowhere else to go.
    }
}
