#pragma once
// A callback that does nothing once its owner is destroyed: what a service completes
// after its scene was left touches nothing.
#include <memory>
#include <utility>

#include "engine/core/Component.h"

namespace Engine::Services {

template <class F>
auto WhileAlive(const Component* owner, F f) {
    std::weak_ptr<LifeToken> token = owner->lifeToken();
    return [token, f = std::move(f)](auto&&... args) mutable {
        if (auto t = token.lock(); t && t->alive) f(std::forward<decltype(args)>(args)...);
    };
}

}  // namespace Engine::Services
