#pragma once

#include <functional>
#include <list>
#include <memory>
#include <utility>

// One function's place among the listeners of something: it hears as long
// as the token lives, and goes with it. Either may outlive the other; a token
// whose listeners are gone is left alone, as a signal connection is.
class ListenerToken {
  public:
    ListenerToken() = default;
    ListenerToken(ListenerToken &&other) noexcept { *this = std::move(other); }
    ListenerToken &operator=(ListenerToken &&other) noexcept {
        if (this != &other) {
            Remove();
            place_ = std::exchange(other.place_, {});
            remove_ = std::exchange(other.remove_, nullptr);
        }
        return *this;
    }
    ListenerToken(const ListenerToken &) = delete;
    ListenerToken &operator=(const ListenerToken &) = delete;
    ~ListenerToken() { Remove(); }

    void Remove() {
        if (const std::shared_ptr<void> place = place_.lock())
            remove_(place.get());
        place_.reset();
    }

  private:
    template <typename... Args> friend class Listeners;
    ListenerToken(std::weak_ptr<void> place, void (*remove)(void *))
        : place_(std::move(place)), remove_(remove) {}

    std::weak_ptr<void> place_;
    void (*remove_)(void *) = nullptr;
};

// The functions that want to hear of something, called in the order they
// came, each for as long as the token that Add gave for it lives. A function
// may add or remove listeners, itself included, while it is being called.
template <typename... Args> class Listeners {
  public:
    using Listener = std::function<void(Args...)>;

    Listeners() = default;
    // Tokens that outlive these listeners find their entries gone.
    ~Listeners() {
        for (const std::shared_ptr<Entry> &entry : entries_)
            entry->Owner = nullptr;
    }
    Listeners(const Listeners &) = delete;
    Listeners &operator=(const Listeners &) = delete;

    [[nodiscard]] ListenerToken Add(Listener listener) {
        // Each entry is shared with its token, which only ever sees it
        // through a weak pointer: once these listeners go, so do the entries.
        auto entry = std::make_shared<Entry>(Entry{std::move(listener), this});
        entries_.push_back(entry);
        return ListenerToken(entry, &Listeners::Remove);
    }
    void Call(Args... args) const {
        // A copy, so that the entries stay alive while they are called
        // whatever the functions add or remove.
        const std::list<std::shared_ptr<Entry>> entries = entries_;
        for (const std::shared_ptr<Entry> &entry : entries)
            if (entry->Owner)
                entry->Function(args...);
    }

  private:
    struct Entry {
        Listener Function;
        // nullptr once removed, which a Call under way sees, or once the
        // listeners are gone.
        Listeners *Owner;
    };

    static void Remove(void *place) {
        auto *entry = static_cast<Entry *>(place);
        if (Listeners *owner = std::exchange(entry->Owner, nullptr))
            owner->entries_.remove_if([entry](const auto &held) { return held.get() == entry; });
    }

    std::list<std::shared_ptr<Entry>> entries_;
};
