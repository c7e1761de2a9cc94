#pragma once

#include <memory>
#include <string>

#include <pango/pango.h>

// What an input method is composing: the text it shows underlined before
// committing it, its attributes and where its caret stands.
struct Composition {
    std::string Text;
    std::shared_ptr<PangoAttrList> Attributes;
    // In bytes from the start of Text.
    int CursorIndex = 0;

    bool Empty() const { return Text.empty(); }
};
