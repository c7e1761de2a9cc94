/*
 * Registers GObject types whose struct sizes come from querying the parent at run time, and
 * attaches interfaces to them.
 */
#include "ui/gtk/DerivedType.h"

GType RegisterDerivedType(GType parent, const char *name, GClassInitFunc classInit,
                          std::size_t instanceSize) {
    GTypeQuery query;
    g_type_query(parent, &query);
    GTypeInfo info{};
    info.class_size = static_cast<guint16>(query.class_size);
    info.class_init = classInit;
    // GLib refuses an instance smaller than the parent's.
    info.instance_size = static_cast<guint16>(instanceSize ? instanceSize : query.instance_size);
    // GLib copies info during the call, so a local is enough.
    return g_type_register_static(parent, name, &info, GTypeFlags(0));
}

void AddInterface(GType type, GType interface, GInterfaceInitFunc init) {
    // No finalizer and no user data, so init gets null as its second argument.
    const GInterfaceInfo info{init, nullptr, nullptr};
    g_type_add_interface_static(type, interface, &info);
}
