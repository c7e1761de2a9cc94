#pragma once

#include <glib-object.h>

// Registers a GObject type derived from parent, as a C++ subclass would be,
// to replace one of the parent's class functions in classInit. Instance
// begins with the parent's instance struct; the class struct is the
// parent's own. Call it once per type.
template <typename ParentClass, typename Instance>
GType RegisterDerivedType(GType parent, const char *name, GClassInitFunc classInit) {
    GTypeInfo info{};
    info.class_size = sizeof(ParentClass);
    info.class_init = classInit;
    info.instance_size = sizeof(Instance);
    return g_type_register_static(parent, name, &info, GTypeFlags(0));
}
