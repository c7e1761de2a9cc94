#pragma once

#include <string>

#include <gtk/gtk.h>

#include "ui/grid/Composition.h"
#include "ui/gtk/GObjectRef.h"
#include "ui/gtk/Listeners.h"
#include "ui/gtk/SignalConnection.h"

// The input-method context that the grid and its cell editor share, as one
// text widget's: input methods keep the mode per context (fcitx5 does), and
// one cell's edit begins on the grid and goes on in the editor. The editor's
// entry owns the context and tells it its window; while the grid has the
// keyboard focus, the keys that the input method wants (its mode toggle, the
// keys of a composition) reach it before the grid's own key handling,
// whether or not a cell is being edited. Every commit, the editor's too,
// goes through here, so that each goes into the cell it was typed in.
class GridInputMethod {
  public:
    GridInputMethod() = default;
    GridInputMethod(const GridInputMethod &) = delete;
    GridInputMethod &operator=(const GridInputMethod &) = delete;

    // Takes the context of the editor's entry, which must be realized, so
    // that it has its window. The entry no longer inserts what is committed.
    void UseContextOf(GtkWidget *entry);
    bool HasContext() const { return context_.get() != nullptr; }
    void FocusIn();
    void FocusOut();
    // Whether the input method took the key; a printable key it takes comes
    // back as a commit or as a composition.
    bool Filter(GdkEventKey *event);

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
    void OnCommit(const gchar *text);
    void OnPreeditChanged();
    void ReadComposition();

    GObjectRef<GtkIMContext> context_;
    Composition composition_;
    // Whether a commit came while a composition was being ended.
    bool committedWhileEnding_ = false;
    // A composition was committed here that the input method took back
    // without committing: the next commit, unless a new composition comes
    // first, is the input method's late one for it.
    bool lateCommitExpected_ = false;
    Listeners<const std::string &> commit_;
    Listeners<> compositionChanged_;
    // Last, so that they are disconnected before what they call goes.
    SignalConnection committed_;
    SignalConnection preeditChanged_;
};
