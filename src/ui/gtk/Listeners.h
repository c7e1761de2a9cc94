#pragma once

#include <functional>
#include <utility>
#include <vector>

// The functions that want to hear of something, called in the order they
// came. Each lives as long as the object that calls it, so there is nothing
// to disconnect.
template <typename... Args> class Listeners {
  public:
    using Listener = std::function<void(Args...)>;

    void Add(Listener listener) { listeners_.push_back(std::move(listener)); }
    void Call(Args... args) const {
        for (const Listener &listener : listeners_)
            listener(args...);
    }

  private:
    std::vector<Listener> listeners_;
};
