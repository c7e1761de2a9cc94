#pragma once

#include <cstddef>

#include <glib-object.h>

// Registers a GObject type derived from parent, as a C++ subclass would be,
// to replace some of the parent's class functions in classInit, which keeps
// the parent's in a ParentClass of its own for the replacements to call on.
// The class struct is the parent's own; so is the instance struct, unless
// the type keeps fields of its own (see below). The parent may be a type
// known only at run time, such as one that a loaded module registered.
// Call it once per type.
GType RegisterDerivedType(GType parent, const char *name, GClassInitFunc classInit,
                          std::size_t instanceSize = 0);

// The same for a type whose Instance begins with the parent's instance
// struct and goes on with fields of its own, zeroed when an object is made.
template <typename Instance>
GType RegisterDerivedType(GType parent, const char *name, GClassInitFunc classInit) {
    return RegisterDerivedType(parent, name, classInit, sizeof(Instance));
}

// Makes the type implement an interface, whose functions init fills in.
void AddInterface(GType type, GType interface, GInterfaceInitFunc init);
