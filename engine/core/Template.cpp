/*
 * Turns JSON text into a tree of Nodes, and Nodes into live objects in the World. Parse runs a
 * Parser over the objects; a node may start as a copy of another template, fetched through
 * Resources::LoadTemplate, and then take overrides. References are checked only once the whole
 * tree stands, because they name objects by path. Building follows one order: BeginBuild, Build
 * the objects, connect the references, then EndBuild with the finished roots. Copying a live
 * object captures it into a temporary Node and builds from that.
 */
#include "engine/core/Template.h"

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/JsonVisitors.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace Engine {

// Written out because components are held by pointer and have to be cloned; the children copy
// themselves through this same constructor. A field added to Node must be added here as well, or
// copies of nested templates lose it.
Template::Node::Node(const Node& o)
    : name(o.name),
      tag(o.tag),
      layer(o.layer),
      active(o.active),
      position(o.position),
      euler(o.euler),
      scale(o.scale),
      children(o.children) {
    components.reserve(o.components.size());
    for (auto& c : o.components) components.push_back(c->Clone());
}

namespace {

// Visits every object reference of a component.
class RefWalker : public FieldVisitor {
public:
    explicit RefWalker(std::function<void(const char*, ObjectRefBase&)> fn)
        : FieldVisitor(Mode::Walk), fn_(std::move(fn)) {}
    void Value(const char*, bool&) override {}
    void Value(const char*, int&) override {}
    void Value(const char*, int64_t&) override {}
    void Value(const char*, float&) override {}
    void Value(const char*, double&) override {}
    void Value(const char*, std::string&) override {}
    void Value(const char*, Vec2&) override {}
    void Value(const char*, Vec3&) override {}
    void Value(const char*, Color&) override {}
    void Reference(const char* name, ObjectRefBase& r) override { fn_(name, r); }
    bool BeginObject(const char*) override { return true; }
    void EndObject() override {}
    bool BeginArray(const char*, size_t&) override { return true; }
    void EndArray() override {}

private:
    std::function<void(const char*, ObjectRefBase&)> fn_;
};

class Parser {
public:
    explicit Parser(std::string source) : source_(std::move(source)) {}

    bool ParseNode(const JsonValue& j, const std::string& where, Template::Node& out) {
        if (!j.is_object()) return Fail(where, "expected an object");
        if (auto it = j.find("template"); it != j.end()) {
            if (!it->is_string()) return Fail(where + "/template", "expected a template path");
            auto nested = Resources::LoadTemplate(it->get<std::string>());
            if (!nested || nested->roots().empty())
                return Fail(where + "/template",
                            "cannot load template \"" + it->get<std::string>() + "\"");
            // The cached template is shared and const, so the overrides go onto a deep copy. Only
            // its first root is used.
            out = Template::Node(nested->roots().front());
            return ApplyOverrides(j, where, out, true);
        }
        return ApplyOverrides(j, where, out, false);
    }

    // Changes only what the keys present in j name, so everything else keeps the value from the
    // template or the default. nested tells that out may already hold components for entries to
    // match. The order of the steps counts: "set" comes last so that its paths can also reach
    // children added by the same object.
    bool ApplyOverrides(const JsonValue& j, const std::string& where, Template::Node& out,
                        bool nested) {
        static const std::set<std::string> kKeys = {"name",     "tag",      "layer", "active",
                                                    "position", "rotation", "scale", "components",
                                                    "children", "template", "set"};
        // Unknown keys are recorded without stopping, so several of them in one object show in one
        // message; the errors_.empty() at the end still makes the node fail.
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!kKeys.count(it.key())) Fail(where + "/" + it.key(), "unknown key");
        if (auto it = j.find("name"); it != j.end()) {
            if (!it->is_string()) return Fail(where + "/name", "expected a text");
            out.name = it->get<std::string>();
        }
        if (auto it = j.find("tag"); it != j.end()) {
            if (!it->is_string()) return Fail(where + "/tag", "expected a text");
            out.tag = it->get<std::string>();
        }
        if (auto it = j.find("layer"); it != j.end()) {
            // Accepts 0 to 31 or a name that NameToLayer knows; 32, -1 and 2.5 all end in the
            // error.
            if (it->is_number_integer() && it->get<int>() >= 0 && it->get<int>() < 32) {
                out.layer = it->get<int>();
            } else if (it->is_string() && Layers::NameToLayer(it->get<std::string>()) >= 0) {
                out.layer = Layers::NameToLayer(it->get<std::string>());
            } else {
                return Fail(where + "/layer", "unknown layer");
            }
        }
        if (auto it = j.find("active"); it != j.end()) {
            if (!it->is_boolean()) return Fail(where + "/active", "expected true or false");
            out.active = it->get<bool>();
        }
        struct V3 {
            const char* key;
            Vec3* dst;
        };
        for (V3 v :
             {V3{"position", &out.position}, V3{"rotation", &out.euler}, V3{"scale", &out.scale}}) {
            auto it = j.find(v.key);
            if (it == j.end()) continue;
            Vec3 tmp = *v.dst;
            if (!JsonReader::ParseVec3(*it, tmp))
                return Fail(where + "/" + v.key, "expected [x, y] or [x, y, z]");
            if (v.dst == &out.position && !WithinWorld(tmp))
                return Fail(where + "/position",
                            "beyond the world's limit of ±" +
                                std::to_string(static_cast<int>(kMaxCoordinate)));
            *v.dst = tmp;
        }
        if (auto it = j.find("components"); it != j.end()) {
            if (!it->is_array()) return Fail(where + "/components", "expected an array");
            std::vector<bool> overridden(out.components.size(), false);
            for (size_t i = 0; i < it->size(); ++i)
                if (!ParseComponent((*it)[i], where + "/components/" + std::to_string(i), out,
                                    nested, overridden))
                    return false;
        }
        if (auto it = j.find("children"); it != j.end()) {
            if (!it->is_array()) return Fail(where + "/children", "expected an array");
            for (size_t i = 0; i < it->size(); ++i) {
                Template::Node child;
                if (!ParseNode((*it)[i], where + "/children/" + std::to_string(i), child))
                    return false;
                // Children are added to those of the template; changing an inherited child is the
                // job of "set".
                out.children.push_back(std::move(child));
            }
        }
        if (auto it = j.find("set"); it != j.end()) {
            if (!it->is_object()) return Fail(where + "/set", "expected an object");
            for (auto s = it->begin(); s != it->end(); ++s) {
                // The path may lead through several levels, as in "Body/Arm", and an empty key or
                // "." means out itself.
                Template::Node* target = FindNode(out, s.key());
                if (!target) return Fail(where + "/set/" + s.key(), "no such child object");
                if (!s->is_object()) return Fail(where + "/set/" + s.key(), "expected an object");
                if (s->contains("template") || s->contains("set"))
                    return Fail(where + "/set/" + s.key(), "only overrides are allowed here");
                if (!ApplyOverrides(*s, where + "/set/" + s.key(), *target, true)) return false;
            }
        }
        return errors_.empty();
    }

    bool ParseComponent(const JsonValue& j, const std::string& where, Template::Node& node,
                        bool nested, std::vector<bool>& overridden) {
        if (!j.is_object()) return Fail(where, "expected an object");
        auto t = j.find("type");
        if (t == j.end() || !t->is_string()) return Fail(where + "/type", "missing component type");
        std::string typeProblem;
        const ComponentType* type = Registry::Find(t->get<std::string>(), &typeProblem);
        if (!type) return Fail(where + "/type", typeProblem);
        if (!type->create)
            return Fail(where + "/type",
                        "component type \"" + t->get<std::string>() + "\" cannot be created");
        Component* target = nullptr;
        // Entries match inherited components by type, in order. If the template has two of type A,
        // the first A entry changes the first, the second entry the second, and a third adds a new
        // one.
        if (nested) {
            for (size_t i = 0; i < node.components.size(); ++i)
                if (!overridden[i] && &node.components[i]->Type() == type) {
                    overridden[i] = true;
                    target = node.components[i].get();
                    break;
                }
        }
        if (!target) {
            node.components.push_back(type->create());
            // Keeps the flags as long as the component list, and marks the new component so that a
            // later entry of the same type does not change it.
            overridden.push_back(true);
            target = node.components.back().get();
        }
        // "type" names the component; it is never one of its fields.
        JsonValue fields = j;
        fields.erase("type");
        JsonReader reader(fields, where, true);
        target->Reflect(reader);
        reader.Finish();
        for (auto& e : reader.errors()) errors_.push_back(e);
        if (!reader.errors().empty()) return false;
        std::string problem = target->CheckFields();
        return problem.empty() || Fail(where, problem);
    }

    // Walks down by names and takes the first child that matches at each level. Empty parts and
    // "." are skipped, so "Body//Arm" equals "Body/Arm"; ".." has no special meaning here, unlike
    // in Resolves. Returns null when a name is missing.
    static Template::Node* FindNode(Template::Node& from, const std::string& path) {
        Template::Node* cur = &from;
        size_t start = 0;
        while (cur && start < path.size()) {
            size_t end = path.find('/', start);
            if (end == std::string::npos) end = path.size();
            std::string part = path.substr(start, end - start);
            start = end + 1;
            if (part.empty() || part == ".") continue;
            Template::Node* next = nullptr;
            for (auto& c : cur->children)
                if (c.name == part) {
                    next = &c;
                    break;
                }
            cur = next;
        }
        return cur;
    }

    // Every object reference must name an object of the same tree.
    void CheckRefs(Template::Node& node, std::vector<Template::Node*>& chain,
                   const std::string& where) {
        // chain holds the nodes from the root down to this one, which Resolves needs to step up on
        // ".."; the pop at the end restores it for the siblings.
        chain.push_back(&node);
        for (size_t ci = 0; ci < node.components.size(); ++ci) {
            RefWalker w([&](const char* name, ObjectRefBase& r) {
                if (r.path.empty()) return;
                if (!Resolves(chain, r.path))
                    Fail(where + "/components/" + std::to_string(ci) + "/" + (name ? name : "[]"),
                         "broken reference \"" + r.path + "\"");
            });
            node.components[ci]->Reflect(w);
        }
        for (size_t i = 0; i < node.children.size(); ++i)
            CheckRefs(node.children[i], chain, where + "/children/" + std::to_string(i));
        chain.pop_back();
    }

    // Takes chain by value, so stepping up and down leaves the caller's alone. From the chain
    // root, Body, the path "../Head" drops Body and then looks for Head among the root's children.
    // Going above the root fails, which keeps references inside the tree.
    static bool Resolves(std::vector<Template::Node*> chain, const std::string& path) {
        size_t start = 0;
        while (start < path.size()) {
            size_t end = path.find('/', start);
            if (end == std::string::npos) end = path.size();
            std::string part = path.substr(start, end - start);
            start = end + 1;
            if (part.empty() || part == ".") continue;
            if (part == "..") {
                if (chain.size() <= 1) return false;
                chain.pop_back();
                continue;
            }
            Template::Node* next = nullptr;
            for (auto& c : chain.back()->children)
                if (c.name == part) {
                    next = &c;
                    break;
                }
            if (!next) return false;
            chain.push_back(next);
        }
        return true;
    }

    bool Fail(const std::string& where, const std::string& what) {
        errors_.push_back(where + ": " + what);
        return false;
    }
    const std::vector<std::string>& errors() const { return errors_; }

private:
    std::string source_;
    std::vector<std::string> errors_;
};

// Must run after the whole tree is built: a reference may point to a later sibling or its child,
// which does not exist yet while its own object is being built.
void ResolveRefs(GameObject* obj) {
    for (auto& c : obj->components()) {
        GameObject* owner = obj;
        RefWalker w([&](const char*, ObjectRefBase& r) {
            if (!r.path.empty()) r.ResolveFrom(owner);
        });
        c->Reflect(w);
    }
    for (auto* ch : obj->children()) ResolveRefs(ch);
}

// Creates parents before children, because each child is created under its parent. Components are
// cloned, so the Node keeps its own and can be built again. References are left for the caller to
// connect.
GameObject* Build(const Template::Node& n, GameObject* parent) {
    GameObject* o = World::Get().CreateObject(n.name, parent);
    o->tag = n.tag;
    o->layer = n.layer;
    o->transform().SetLocalPosition(n.position);
    o->transform().SetLocalEulerAngles(n.euler);
    o->transform().SetLocalScale(n.scale);
    o->SetActive(n.active);
    for (auto& c : n.components) o->AddComponent(c->Clone());
    for (auto& ch : n.children) Build(ch, o);
    return o;
}

}  // namespace

std::shared_ptr<Template> Template::Parse(const std::string& text, const std::string& source,
                                          std::string* error) {
    std::string where;
    JsonValue j = ParseJsonText(text, &where);
    auto fail = [&](const std::string& m) {
        if (error) *error = source + ": " + m;
        return nullptr;
    };
    if (j.is_discarded()) return fail("invalid JSON" + (where.empty() ? "" : " at " + where));
    auto t = std::make_shared<Template>();
    t->source_ = source;
    Parser p(source);
    // Two forms are accepted: an object with an "objects" array gives one root per entry, and
    // anything else is read as a single root.
    if (j.is_object() && j.contains("objects")) {
        const auto& objs = j["objects"];
        if (!objs.is_array()) return fail("/objects: expected an array");
        for (size_t i = 0; i < objs.size(); ++i) {
            Node n;
            if (!p.ParseNode(objs[i], "/objects/" + std::to_string(i), n)) break;
            t->roots_.push_back(std::move(n));
        }
    } else {
        Node n;
        if (p.ParseNode(j, "", n)) t->roots_.push_back(std::move(n));
    }
    // A partly parsed tree could report references as broken just because their targets were not
    // reached, so this waits until parsing had no errors. The walk goes on after a broken one, so
    // all of them are listed together.
    if (p.errors().empty()) {
        for (size_t i = 0; i < t->roots_.size(); ++i) {
            std::vector<Node*> chain;
            p.CheckRefs(t->roots_[i], chain,
                        j.contains("objects") ? "/objects/" + std::to_string(i) : "");
        }
    }
    if (!p.errors().empty()) {
        std::string all;
        for (auto& e : p.errors()) all += (all.empty() ? "" : "; ") + e;
        return fail(all);
    }
    return t;
}

std::shared_ptr<const Template> Template::Load(const std::string& path) {
    return Resources::LoadTemplate(path);
}

std::vector<GameObject*> Template::InstantiateAll(GameObject* parent) const {
    auto& world = World::Get();
    world.BeginBuild();
    std::vector<GameObject*> made;
    for (auto& r : roots_) made.push_back(Build(r, parent));
    for (auto* m : made) ResolveRefs(m);
    world.EndBuild(made);
    return made;
}

GameObject* Template::Instantiate(GameObject* parent) const {
    if (roots_.empty()) return nullptr;
    auto& world = World::Get();
    world.BeginBuild();
    GameObject* o = Build(roots_.front(), parent);
    ResolveRefs(o);
    world.EndBuild({o});
    return o;
}

GameObject* Template::Instantiate(Vec3 position, GameObject* parent) const {
    if (roots_.empty()) return nullptr;
    auto& world = World::Get();
    world.BeginBuild();
    GameObject* o = Build(roots_.front(), parent);
    // Replaces the root's own position from the template. It is set after Build has placed the
    // object under its parent, so the value is a world position whatever the parent's transform.
    o->transform().SetPosition(position);
    ResolveRefs(o);
    world.EndBuild({o});
    return o;
}

namespace {
// Reads the local transform, as Build writes it back with the local setters. References in the
// cloned components may still point at the original's objects; Remap deals with that.
void Capture(GameObject* o, Template::Node& n) {
    n.name = o->name;
    n.tag = o->tag;
    n.layer = o->layer;
    n.active = o->activeSelf();
    n.position = o->transform().localPosition();
    n.euler = o->transform().localEulerAngles();
    n.scale = o->transform().localScale();
    for (auto& c : o->components()) n.components.push_back(c->Clone());
    for (auto* ch : o->children()) {
        n.children.emplace_back();
        Capture(ch, n.children.back());
    }
}

// References into the original's own tree move to the copy's matching objects.
void Remap(GameObject* original, GameObject* copy, GameObject* dst) {
    for (auto& c : dst->components()) {
        RefWalker w([&](const char*, ObjectRefBase& r) {
            GameObject* target = r.TargetObject();
            // A reference to something outside the original stays as it is, so the copy shares
            // that target.
            if (!target || !target->IsChildOf(original)) return;
            // The path serves only to carry the target across: the way from original to target is
            // looked up again from copy, then cleared. A target at "Body/Arm" becomes the copy's
            // own "Body/Arm".
            r.path = target->PathFrom(original);
            r.ResolveFrom(copy);
            r.path.clear();
        });
        c->Reflect(w);
    }
    for (auto* ch : dst->children()) Remap(original, copy, ch);
}
}  // namespace

GameObject* Instantiate(GameObject* original, GameObject* parent) {
    if (!original) return nullptr;
    Template::Node n;
    // Captured before anything is created, so a copy placed under the original itself does not
    // capture itself.
    Capture(original, n);
    auto& world = World::Get();
    world.BeginBuild();
    GameObject* o = Build(n, parent);
    // The captured local values were relative to the old parent. Under another parent they could
    // put the copy elsewhere, so position and rotation are set again from the original's world
    // values; scale stays local.
    o->transform().SetPosition(original->transform().position());
    o->transform().SetRotation(original->transform().rotation());
    Remap(original, o, o);
    world.EndBuild({o});
    return o;
}

}  // namespace Engine
