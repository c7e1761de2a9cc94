#pragma once

#include <functional>

// GTK calls signal handlers and main-loop callbacks from C, which an error
// must not cross. The trampolines catch every error that leaves a handler
// and hand it to the sink in place, which can show it and let the program go
// on; without one, an error there ends the program, as any unhandled error does.
class HandlerErrorSink {
  public:
    // report runs inside the catch block, so it can rethrow to read the error.
    explicit HandlerErrorSink(std::function<void()> report);
    ~HandlerErrorSink();
    HandlerErrorSink(const HandlerErrorSink &) = delete;
    HandlerErrorSink &operator=(const HandlerErrorSink &) = delete;

  private:
    friend void ReportHandlerError() noexcept;

    std::function<void()> report_;
    HandlerErrorSink *previous_;
};

// Hands the error being handled to the sink; call it only inside a catch block.
void ReportHandlerError() noexcept;
