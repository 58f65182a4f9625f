#pragma once
// Markers of the level editor: they link and layer objects while a level is made and do
// nothing during play.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class LinkTrigger : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::GameObject>> links;
    BR_COMPONENT(LinkTrigger, Engine::Component, links)
};

class Layer : public Engine::Component {
public:
    int id = 0;
    int priority = 0;
    BR_COMPONENT(Layer, Engine::Component, id, priority)
};
