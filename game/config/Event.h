#pragma once
// A multicast notification with handlers added and removed by id. The handler list is
// replaced as a whole on every change, so a raise keeps calling the list it began with
// while handlers add or remove themselves (even a handler removing itself mid-raise).
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Bontu::Config {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    Event() = default;
    // A copied record starts with no handlers of its own.
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }

    // Returns the id to remove the handler with (never 0); an empty handler gives 0.
    int Add(Handler h) {
        if (!h) return 0;
        auto next = list_ ? std::make_shared<List>(*list_) : std::make_shared<List>();
        next->emplace_back(++nextId_, std::move(h));
        list_ = std::move(next);
        return nextId_;
    }
    // Removes the handler added under `id`; unknown ids (and 0) do nothing.
    void Remove(int id) {
        if (!list_ || id == 0) return;
        for (auto it = list_->rbegin(); it != list_->rend(); ++it)
            if (it->first == id) {
                auto next = std::make_shared<List>(*list_);
                next->erase(next->begin() + (std::distance(it, list_->rend()) - 1));
                list_ = next->empty() ? nullptr : std::move(next);
                return;
            }
    }
    bool HasHandlers() const { return list_ && !list_->empty(); }
    size_t Count() const { return list_ ? list_->size() : 0; }
    // Calls the handlers in the order they were added; nothing when there are none.
    void Invoke(Args... args) const {
        std::shared_ptr<const List> snapshot = list_;
        if (!snapshot) return;
        for (auto& [id, h] : *snapshot) h(args...);
    }
    void Clear() { list_.reset(); }

private:
    using List = std::vector<std::pair<int, Handler>>;
    std::shared_ptr<const List> list_;
    int nextId_ = 0;
};

}  // namespace Bontu::Config
