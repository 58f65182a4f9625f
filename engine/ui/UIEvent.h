#pragma once
// Listener lists of interface controls (click, value changed). Listeners are called in
// the order they were added; a listener may add or remove listeners while it runs.
#include <functional>
#include <utility>
#include <vector>

namespace Engine {

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;
    // Returns an id for RemoveListener.
    int AddListener(Listener fn) {
        listeners_.push_back({nextId_, std::move(fn)});
        return nextId_++;
    }
    void RemoveListener(int id) {
        for (auto& l : listeners_)
            if (l.id == id) l.fn = nullptr;
        dirty_ = true;
    }
    void RemoveAllListeners() {
        for (auto& l : listeners_) l.fn = nullptr;
        dirty_ = true;
    }
    int listenerCount() const {
        int n = 0;
        for (auto& l : listeners_) n += l.fn ? 1 : 0;
        return n;
    }
    void Invoke(Args... args) {
        ++depth_;
        // Index loop: listeners added while invoking wait for the next invoke.
        const size_t n = listeners_.size();
        for (size_t i = 0; i < n && i < listeners_.size(); ++i) {
            if (!listeners_[i].fn) continue;
            auto fn = listeners_[i].fn;  // survives removal during the call
            fn(args...);
        }
        if (--depth_ == 0 && dirty_) {
            std::erase_if(listeners_, [](const Entry& e) { return !e.fn; });
            dirty_ = false;
        }
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace Engine
