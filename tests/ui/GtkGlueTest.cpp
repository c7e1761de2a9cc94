// The small holders that keep the window's and the grid's C calls tidy:
// references, signal connections, main-loop sources and the errors of handlers.
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "ui/gtk/GObjectRef.h"
#include "ui/gtk/Listeners.h"
#include "ui/gtk/MainLoopSource.h"
#include "ui/gtk/Signal.h"

namespace {

// Reads the count straight from the object and takes no reference itself, so the number is just
// what the holders own.
guint RefCount(gpointer object) {
    return G_OBJECT(object)->ref_count;
}

// Counts GLib's complaints, such as a handler disconnected twice or a source
// removed that is already gone, and the kit's own.
class Complaints {
  public:
    // A handler id counts only within its own domain, so the two are kept as a pair for the
    // destructor. GLib holds the address of count_, so the object must stay where it was built
    // until the handlers are removed.
    Complaints() {
        for (const char *domain : {"GLib", "GLib-GObject", "Gtk", "Haruvest"})
            handlers_.push_back({domain, g_log_set_handler(domain, Levels, &Count, &count_)});
    }
    ~Complaints() {
        for (const auto &[domain, id] : handlers_)
            g_log_remove_handler(domain, id);
    }
    int Count() const { return count_; }

  private:
    // Messages below a warning do not reach Count and leave the number as it is.
    static constexpr GLogLevelFlags Levels =
        GLogLevelFlags(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING);
    // Only counts: a complaint that a test expects is not printed either.
    static void Count(const gchar *, GLogLevelFlags, const gchar *, gpointer count) {
        ++*static_cast<int *>(count);
    }
    int count_ = 0;
    std::vector<std::pair<const char *, guint>> handlers_;
};

struct Listener {
    int Changes = 0;
    bool Answer = true;
    void OnValueChanged() { ++Changes; }
    bool OnDelete(GdkEvent *) { return Answer; }
    bool OnDeleteFailing(GdkEvent *) { throw std::runtime_error("handler failed"); }
};

// The range is 0 to 100 and the value starts at 0, so the 1 and 2 that tests set are real changes.
// Setting the value it already has would emit no "value-changed".
GObjectRef<GtkAdjustment> NewAdjustment() {
    return GObjectRef<GtkAdjustment>(GTK_ADJUSTMENT(gtk_adjustment_new(0, 0, 100, 1, 10, 0)));
}

TEST(GObjectRefTest, HoldsOneReferenceForEachHolder) {
    // A new adjustment is floating: the first holder takes that reference over.
    GObjectRef<GtkAdjustment> first = NewAdjustment();
    EXPECT_FALSE(g_object_is_floating(first.get()));
    EXPECT_EQ(RefCount(first.get()), 1u);
    {
        // The copy adds its own reference and gives it back at the end of the block: 1, then 2,
        // then 1 again.
        const GObjectRef<GtkAdjustment> second = first;
        EXPECT_EQ(RefCount(first.get()), 2u);
    }
    EXPECT_EQ(RefCount(first.get()), 1u);
    // A new Pango context is not floating; its one reference already belongs to the caller. Adopt
    // takes that over without adding another.
    const auto layout = GObjectRef<PangoContext>::Adopt(pango_context_new());
    EXPECT_EQ(RefCount(layout.get()), 1u);
}

TEST(GObjectRefTest, ReleaseHandsTheReferenceToTheCaller) {
    GObjectRef<GtkAdjustment> held = NewAdjustment();
    EXPECT_EQ(held->value, 0);
    // The count stays 1 although held is now empty, so the bare pointer carries a reference that
    // someone must adopt or unref.
    GtkAdjustment *released = held.release();
    EXPECT_FALSE(held);
    EXPECT_EQ(RefCount(released), 1u);
    const auto adopted = GObjectRef<GtkAdjustment>::Adopt(released);
    EXPECT_EQ(RefCount(adopted.get()), 1u);
}

TEST(GObjectRefTest, AnObjectGivenToAnotherLivesUntilThatOneGoes) {
    Complaints complaints;
    bool gone = false;
    {
        const auto owner = NewAdjustment();
        GObjectRef<GtkAdjustment> given = NewAdjustment();
        // A weak reference does not keep the object alive; its callback sets the flag when the
        // object is disposed of.
        g_object_weak_ref(
            G_OBJECT(given.get()),
            [](gpointer gone, GObject *) { *static_cast<bool *>(gone) = true; }, &gone);
        // The local holder is emptied here, so from now on only owner keeps the object alive. It
        // goes when owner does, at the end of the block.
        GiveToObject(owner.get(), "given", std::move(given));
        EXPECT_FALSE(gone);
    }
    EXPECT_TRUE(gone);
    EXPECT_EQ(complaints.Count(), 0);
}

TEST(SignalConnectionTest, CallsTheMemberFunctionUntilTheConnectionGoes) {
    const auto adjustment = NewAdjustment();
    Listener listener;
    {
        const SignalConnection connection =
            ConnectSignal<&Listener::OnValueChanged>(adjustment.get(), "value-changed", &listener);
        gtk_adjustment_set_value(adjustment.get(), 1);
        EXPECT_EQ(listener.Changes, 1);
    }
    // The value still changes, from 1 to 2, but the connection ended with the block, so Changes
    // stays at 1.
    gtk_adjustment_set_value(adjustment.get(), 2);
    EXPECT_EQ(listener.Changes, 1);
}

TEST(SignalConnectionTest, BlockedItSkipsTheHandler) {
    const auto adjustment = NewAdjustment();
    Listener listener;
    SignalConnection connection =
        ConnectSignal<&Listener::OnValueChanged>(adjustment.get(), "value-changed", &listener);
    // A change made while blocked is lost, not saved up: the 1 counted below comes from the change
    // to 2 alone.
    connection.Block();
    gtk_adjustment_set_value(adjustment.get(), 1);
    connection.Unblock();
    gtk_adjustment_set_value(adjustment.get(), 2);
    EXPECT_EQ(listener.Changes, 1);
}

TEST(SignalConnectionTest, AConnectionOutlivingItsObjectIsLeftAlone) {
    Complaints complaints;
    Listener listener;
    std::vector<SignalConnection> connections;
    {
        const auto adjustment = NewAdjustment();
        // Moved, as into a member vector, it still follows its object.
        connections.push_back(
            ConnectSignal<&Listener::OnValueChanged>(adjustment.get(), "value-changed", &listener));
        // Growing the vector moves the connection to new memory, so nothing may still rely on its
        // old address when the adjustment goes.
        connections.reserve(16);
        EXPECT_TRUE(connections[0].Connected());
    }
    EXPECT_FALSE(connections[0].Connected());
    // Destroys a connection whose object is already gone. A disconnect attempted now would show up
    // as a complaint.
    connections.clear();
    EXPECT_EQ(complaints.Count(), 0);
}

TEST(SignalConnectionTest, ABoolHandlerAnswersGtkAndAnErrorGoesToTheSink) {
    int errors = 0;
    // The sink is called while the exception is being handled, so a bare throw brings it back and
    // its type can be told apart.
    const HandlerErrorSink sink([&errors] {
        try {
            throw;
        } catch (const std::runtime_error &) {
            ++errors;
        }
    });
    GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    Listener listener;
    GdkEvent *event = gdk_event_new(GDK_DELETE);
    gboolean handled = FALSE;
    {
        const SignalConnection answer =
            ConnectSignal<&Listener::OnDelete>(window, "delete-event", &listener);
        // The emission writes its answer through the last argument. It began as FALSE, so TRUE can
        // come only from OnDelete.
        g_signal_emit_by_name(window, "delete-event", event, &handled);
        EXPECT_TRUE(handled);
    }
    {
        const SignalConnection failing =
            ConnectSignal<&Listener::OnDeleteFailing>(window, "delete-event", &listener);
        // Set to TRUE first, so that the FALSE checked below must have been written by the
        // emission and is not left over.
        handled = TRUE;
        // The error does not cross GTK, which hears that the event is not handled.
        g_signal_emit_by_name(window, "delete-event", event, &handled);
        EXPECT_EQ(errors, 1);
        EXPECT_FALSE(handled);
    }
    gdk_event_free(event);
    // GTK holds the reference to a toplevel window, so it is destroyed explicitly and not put in a
    // holder.
    gtk_widget_destroy(window);
}

// Stand-ins for class and interface functions that ATK calls.
const gchar *NameOf(AtkObject *object) {
    return object ? "cell" : throw std::runtime_error("no cell");
}
// Counts before it throws, so the test can tell that the call got through the barrier.
void Touch(gint *touched) {
    ++*touched;
    throw std::runtime_error("touched");
}

TEST(BehindBarrierTest, AnErrorLeavingAClassFunctionGoesToTheSinkAndTheCallerHearsNothing) {
    int errors = 0;
    const HandlerErrorSink sink([&errors] { ++errors; });
    // The barrier has the same signature as the function it wraps, so it fits a plain C function
    // pointer. That leaves no argument for the sink, which takes effect by being alive.
    const gchar *(*getName)(AtkObject *) = BehindBarrier<&NameOf>;
    const auto object =
        GObjectRef<AtkObject>::Adopt(ATK_OBJECT(g_object_new(ATK_TYPE_OBJECT, nullptr)));
    EXPECT_STREQ(getName(object.get()), "cell");
    // NameOf throws on null. The caller gets a null pointer in place of a result, and the sink
    // hears the first of the two errors counted at the end.
    EXPECT_EQ(getName(nullptr), nullptr);
    void (*touch)(gint *) = BehindBarrier<&Touch>;
    gint touched = 0;
    touch(&touched);
    EXPECT_EQ(touched, 1);
    EXPECT_EQ(errors, 2);
}

TEST(ListenersTest, EachHearsWhileItsTokenLivesInTheOrderTheyCame) {
    Listeners<int> listeners;
    std::vector<int> heard;
    ListenerToken first = listeners.Add([&](int n) { heard.push_back(n); });
    {
        const ListenerToken second = listeners.Add([&](int n) { heard.push_back(10 * n); });
        // Both listeners hear this call and add 1 and 10. The second token then ends with the
        // block, so Call(2) adds only 2, and after first.Remove() Call(3) adds nothing.
        listeners.Call(1);
    }
    listeners.Call(2);
    first.Remove();
    listeners.Call(3);
    EXPECT_EQ(heard, (std::vector<int>{1, 10, 2}));
}

TEST(ListenersTest, ATokenOutlivingItsListenersIsLeftAlone) {
    bool called = false;
    // Declared outside the block so that it outlives the listeners; Remove then has nothing left
    // to remove and must not touch them.
    ListenerToken token;
    {
        Listeners<> listeners;
        token = listeners.Add([&] { called = true; });
    }
    token.Remove();
    EXPECT_FALSE(called);
}

// While it is being called, a listener drops itself and the one after it,
// and adds another, which hears from the next call on.
TEST(ListenersTest, AListenerMayAddAndRemoveListenersWhileItIsCalled) {
    Listeners<> listeners;
    std::vector<std::string> heard;
    // The tokens come before the listeners are added because the first listener captures them by
    // reference and uses them when called.
    ListenerToken self;
    ListenerToken next;
    ListenerToken added;
    self = listeners.Add([&] {
        heard.push_back("self");
        added = listeners.Add([&] { heard.push_back("added"); });
        next.Remove();
        self.Remove();
    });
    next = listeners.Add([&] { heard.push_back("next"); });
    // The first call reaches only self: next is removed before its turn, and added has to wait.
    // The second call reaches only added, since self is gone.
    listeners.Call();
    listeners.Call();
    EXPECT_EQ(heard, (std::vector<std::string>{"self", "added"}));
}

// Handlers declared against signals they do not fit.
struct Misfit {
    void TakingAnEvent(GdkEvent *) {}
    bool Answering() { return true; }
    void NotAnswering(GdkEvent *) {}
    bool TakingANumber(gint) { return true; }
    void TakingNothing() {}
    void TakingASpec(GParamSpec *) {}
};

// Gives every handler, whatever its own signature, one common function type, so that they can all
// stand in the table below.
template <auto Handler>
SignalConnection ConnectMisfit(gpointer instance, const char *signal, Misfit *misfit) {
    return ConnectSignal<Handler>(instance, signal, misfit);
}

struct SignalFitCase {
    const char *Name;
    SignalConnection (*Connect)(gpointer instance, const char *signal, Misfit *misfit);
    bool OnWindow; // else on an adjustment
    const char *Signal;
    bool Fits;
};

// "value-changed" passes no argument and awaits no answer, "delete-event" passes an event and
// awaits a boolean, and "notify" passes a GParamSpec. Each row that does not fit breaks one of
// these or names no signal.
const SignalFitCase SignalFitCases[] = {
    {"AnArgumentTheSignalDoesNotPass", ConnectMisfit<&Misfit::TakingAnEvent>, false,
     "value-changed", false},
    {"AnAnswerNoOneHears", ConnectMisfit<&Misfit::Answering>, false, "value-changed", false},
    {"NoAnswerWhereOneIsAwaited", ConnectMisfit<&Misfit::NotAnswering>, true, "delete-event",
     false},
    {"ANumberForAnEvent", ConnectMisfit<&Misfit::TakingANumber>, true, "delete-event", false},
    {"NoSuchSignal", ConnectMisfit<&Misfit::TakingNothing>, false, "no-such-signal", false},
    {"ADetailedSignalThatFits", ConnectMisfit<&Misfit::TakingASpec>, false, "notify::value", true},
};

// GoogleTest finds this by its name and prints the case's name instead of the bytes of the struct.
void PrintTo(const SignalFitCase &c, std::ostream *out) {
    *out << c.Name;
}

class SignalFitTest : public testing::TestWithParam<SignalFitCase> {};

TEST_P(SignalFitTest, ADebugBuildConnectsOnlyAHandlerThatFitsTheSignal) {
#ifdef NDEBUG
    // Leaves the test at once, so nothing below runs in a release build.
    GTEST_SKIP() << "the check is made in debug builds only";
#endif
    const auto adjustment = NewAdjustment();
    GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    Misfit misfit;
    {
        // Made after the window, so that only complaints about the connection are counted.
        Complaints complaints;
        const SignalFitCase &c = GetParam();
        // The cast gives both branches a common type; pointers to a widget and to an adjustment
        // have none of their own.
        const SignalConnection connection =
            c.Connect(c.OnWindow ? gpointer(window) : adjustment.get(), c.Signal, &misfit);
        EXPECT_EQ(connection.Connected(), c.Fits);
        EXPECT_EQ(complaints.Count(), c.Fits ? 0 : 1);
    }
    gtk_widget_destroy(window);
}

INSTANTIATE_TEST_SUITE_P(Handlers, SignalFitTest, testing::ValuesIn(SignalFitCases),
                         [](const auto &info) { return std::string(info.param.Name); });

struct Ticker {
    MainLoopSource Source;
    int Calls = 0;
    int StopAt = 0;
    // Returning false ends the source. With StopAt 0 the answers are true, true, false, which
    // makes 3 calls. With StopAt 2 the second call stops the source and still returns true, which
    // must not keep it running.
    bool Tick() {
        ++Calls;
        if (Calls == StopAt) {
            Source.Stop();
            return true;
        }
        return Calls < 3;
    }
};

// Never waits, but an idle source that goes on returning true stays pending, so the loop ends only
// once every such source has ended.
void RunMainLoop() {
    while (g_main_context_pending(nullptr))
        g_main_context_iteration(nullptr, FALSE);
}

TEST(MainLoopSourceTest, RunsUntilItsFunctionSaysNoOrItIsStopped) {
    Complaints complaints;
    for (int stopAt : {0, 2}) {
        SCOPED_TRACE(stopAt);
        Ticker ticker;
        ticker.StopAt = stopAt;
        ticker.Source.StartIdle<&Ticker::Tick>(&ticker);
        EXPECT_TRUE(ticker.Source.Active());
        RunMainLoop();
        EXPECT_EQ(ticker.Calls, stopAt ? stopAt : 3);
        EXPECT_FALSE(ticker.Source.Active());
        // Stopping a source that has already ended must do nothing; removing it twice would count
        // as a complaint.
        ticker.Source.Stop();
    }
    {
        Ticker gone;
        // The ticker is destroyed before the loop has run. If its source stayed behind,
        // RunMainLoop would call Tick on a dead object.
        gone.Source.StartIdle<&Ticker::Tick>(&gone);
    }
    RunMainLoop();
    EXPECT_EQ(complaints.Count(), 0);
}

} // namespace
