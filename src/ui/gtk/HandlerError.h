#pragma once

#include <functional>
#include <type_traits>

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
    std::function<void()> report_;
    // The sink in place before this one, back in place when this one goes.
    const std::function<void()> *previous_;
};

// Hands the error being handled to the sink; call it only inside a catch block.
void ReportHandlerError() noexcept;

// A function that GTK or ATK calls through a table of C function pointers
// (a class's or an interface's), behind the barrier: an error that leaves it
// goes to the sink, and the caller hears the value-initialized answer, no
// object, no text, zero or FALSE. Stored in place of the function itself:
//
//     atk->get_name = BehindBarrier<&GetName>;
template <auto Function> struct BarrierCall;

template <typename Result, typename... Args, Result (*Function)(Args...)>
struct BarrierCall<Function> {
    static Result Call(Args... args) noexcept {
        try {
            return Function(args...);
        } catch (...) {
            ReportHandlerError();
            if constexpr (!std::is_void_v<Result>)
                return Result{};
        }
    }
};

template <auto Function> inline constexpr auto BehindBarrier = &BarrierCall<Function>::Call;
