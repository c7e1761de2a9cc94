/*
 * Checks at run time that a C++ handler's result and parameters pass the same way as those GLib
 * recorded for a signal. HandlerFitsSignal() looks the signal up by name, then compares the count,
 * the result and the parameters in turn, with FromGType() turning GTypes into the CValueType the
 * caller gives. The first mismatch ends the check, and Complain() logs it and supplies the false
 * that is returned.
 */
#include "ui/gtk/SignalFit.h"

#include <string>

namespace {

CValueType FromGType(GType type) {
    // A parameter type may carry the static-scope flag, which must be cleared before GLib can look
    // the type up. Derived types come down to their base, so a registered enumeration lands on
    // G_TYPE_ENUM.
    switch (G_TYPE_FUNDAMENTAL(type & ~G_SIGNAL_TYPE_STATIC_SCOPE)) {
    case G_TYPE_NONE:
        return {CValueType::Nothing, 0};
    case G_TYPE_CHAR:
    case G_TYPE_UCHAR:
        return {CValueType::Integer, sizeof(gchar)};
    // gboolean is a gint, so a handler that returns a one-byte C++ bool gives {Integer, 1} against
    // {Integer, 4} here and does not fit.
    case G_TYPE_BOOLEAN:
    case G_TYPE_INT:
    case G_TYPE_UINT:
    case G_TYPE_ENUM:
    case G_TYPE_FLAGS:
        return {CValueType::Integer, sizeof(gint)};
    case G_TYPE_LONG:
    case G_TYPE_ULONG:
        return {CValueType::Integer, sizeof(glong)};
    case G_TYPE_INT64:
    case G_TYPE_UINT64:
        return {CValueType::Integer, sizeof(gint64)};
    case G_TYPE_FLOAT:
        return {CValueType::Floating, sizeof(gfloat)};
    case G_TYPE_DOUBLE:
        return {CValueType::Floating, sizeof(gdouble)};
    default:
        // Strings, objects, boxed values, parameter specs and plain pointers.
        return {CValueType::Pointer, sizeof(gpointer)};
    }
}

bool Complain(gpointer instance, const char *signal, const std::string &what) {
    g_log("Haruvest", G_LOG_LEVEL_CRITICAL, "%s::%s: %s", G_OBJECT_TYPE_NAME(instance), signal,
          what.c_str());
    return false;
}

} // namespace

bool HandlerFitsSignal(gpointer instance, const char *signal, CValueType result,
                       std::initializer_list<CValueType> parameters) {
    guint id = 0;
    GQuark detail = 0;
    if (!g_signal_parse_name(signal, G_OBJECT_TYPE(instance), &id, &detail, FALSE))
        return Complain(instance, signal, "no such signal");
    GSignalQuery query;
    g_signal_query(id, &query);
    // Equal counts keep the index into param_types below within bounds. Neither count includes the
    // emitting object or the user data.
    if (parameters.size() != query.n_params)
        return Complain(instance, signal,
                        "the handler takes " + std::to_string(parameters.size()) +
                            " arguments after the object, the signal passes " +
                            std::to_string(query.n_params));
    if (!(FromGType(query.return_type) == result))
        return Complain(instance, signal,
                        std::string("the handler's result does not fit the signal's ") +
                            g_type_name(query.return_type));
    guint index = 0;
    for (const CValueType parameter : parameters) {
        if (!(FromGType(query.param_types[index]) == parameter))
            return Complain(
                instance, signal,
                "argument " + std::to_string(index + 1) + " does not fit the signal's " +
                    g_type_name(query.param_types[index] & ~G_SIGNAL_TYPE_STATIC_SCOPE));
        ++index;
    }
    return true;
}
