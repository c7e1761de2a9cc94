#pragma once

#include <string>

#include <gtk/gtk.h>

#include "ui/grid/Composition.h"
#include "ui/gtk/GObjectRef.h"
#include "ui/gtk/Listeners.h"

// The grid's own input-method context, as a text widget owns one: while the
// grid has the keyboard focus, the keys that the input method wants (its
// mode toggle, the keys of a composition) reach it before the grid's own
// key handling, whether or not a cell is being edited.
class GridInputMethod {
  public:
    GridInputMethod();
    ~GridInputMethod();
    GridInputMethod(const GridInputMethod &) = delete;
    GridInputMethod &operator=(const GridInputMethod &) = delete;

    // The window that the grid draws in, or nullptr once it is gone. The
    // context takes it when the grid first has the focus: that loads the
    // input method's module, which the window's first paint does not need.
    void SetClientWindow(GdkWindow *window);
    void FocusIn();
    void FocusOut();
    // Whether the input method took the key; a printable key it takes comes
    // back as a commit or as a composition.
    bool Filter(GdkEventKey *event);
    // Where, in the client window, the candidate list is to open beside.
    void SetCursorLocation(const GdkRectangle &area);

    const Composition &Composed() const { return composition_; }
    // Ends a composition under way by committing the text it shows, at
    // once, so that it goes into the cell it was typed in. An input method
    // that commits at focus-out (ibus does) is asked that way, so that it
    // forgets the composition; what another one still shows afterwards (the
    // simple context's compose sequences) is committed here and the context
    // reset; what one that answers later sends for it is dropped.
    void CommitComposition(bool hasFocus);

    // Told the text of each commit, and of each change of the composition.
    Listeners<const std::string &> &Commits() { return commit_; }
    Listeners<> &CompositionChanges() { return compositionChanged_; }

  private:
    static void OnCommit(GtkIMContext *context, const gchar *text, gpointer self);
    static void OnPreeditChanged(GtkIMContext *context, gpointer self);
    void ReadComposition();
    void Attach();

    GObjectRef<GtkIMContext> context_;
    GdkWindow *clientWindow_ = nullptr;
    bool attached_ = false;
    Composition composition_;
    // Whether a commit came while a composition was being ended.
    bool committedWhileEnding_ = false;
    // A composition was committed here that the input method took back
    // without committing: the next commit, unless a new composition comes
    // first, is the input method's late one for it.
    bool lateCommitExpected_ = false;
    Listeners<const std::string &> commit_;
    Listeners<> compositionChanged_;
};
