#pragma once

#include <cstddef>
#include <initializer_list>
#include <type_traits>

#include <glib-object.h>

// What a value passes as between GLib's marshallers and a handler: its kind
// of register and its size. A handler whose types differ from the signal's in
// any of these reads its arguments, or answers, wrong.
struct CValueType {
    enum Kind { Nothing, Pointer, Integer, Floating };
    Kind ValueKind;
    std::size_t Size;
    bool operator==(const CValueType &) const = default;
};

template <typename T> constexpr CValueType CValueTypeOf() {
    if constexpr (std::is_void_v<T>)
        return {CValueType::Nothing, 0};
    else if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>)
        return {CValueType::Pointer, sizeof(T)};
    else if constexpr (std::is_floating_point_v<T>)
        return {CValueType::Floating, sizeof(T)};
    else {
        static_assert(std::is_integral_v<T> || std::is_enum_v<T>,
                      "a signal passes pointers, numbers and enumerations only");
        return {CValueType::Integer, sizeof(T)};
    }
}

// Whether a handler with this result and these parameters (after the
// emitting object, before the user data) fits the signal of instance, which
// may carry a detail ("notify::visible"). When it does not, GLib's log hears
// a critical message in the Haruvest domain that names the signal and says
// what differs.
bool HandlerFitsSignal(gpointer instance, const char *signal, CValueType result,
                       std::initializer_list<CValueType> parameters);
