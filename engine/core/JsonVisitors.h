#pragma once
// JSON reader and writer visitors on nlohmann::ordered_json. Include only from
// source files: it pulls in the JSON library.
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Reflect.h"

namespace Engine {

using JsonValue = nlohmann::ordered_json;

// Parses JSON text; on a syntax error returns a discarded value and sets *where to
// "line L, column C".
JsonValue ParseJsonText(std::string_view text, std::string* where);

class JsonReader : public FieldVisitor {
public:
    // strict: unknown keys and wrong types are errors (templates); otherwise wrong
    // types are errors and unknown keys are ignored (records).
    JsonReader(const JsonValue& root, std::string location, bool strict);

    void Value(const char* name, bool& v) override;
    void Value(const char* name, int& v) override;
    void Value(const char* name, int64_t& v) override;
    void Value(const char* name, float& v) override;
    void Value(const char* name, double& v) override;
    void Value(const char* name, std::string& v) override;
    void Value(const char* name, Vec2& v) override;
    void Value(const char* name, Vec3& v) override;
    void Value(const char* name, Color& v) override;
    void Reference(const char* name, ObjectRefBase& ref) override;
    bool BeginObject(const char* name) override;
    void EndObject() override;
    bool BeginArray(const char* name, size_t& size) override;
    void EndArray() override;

    // Marks a key of the current object as known (for example "type").
    void Ignore(const std::string& key);
    // Reports unknown keys of the root object (strict mode).
    void Finish();
    const std::vector<std::string>& errors() const { return errors_; }

    static bool ParseColor(const JsonValue& j, Color& c);
    static bool ParseVec3(const JsonValue& j, Vec3& v);

private:
    struct Frame {
        const JsonValue* node;
        std::string location;
        size_t index = 0;
        std::set<std::string> seen;
    };
    const JsonValue* Locate(const char* name, std::string& where);
    void Fail(const std::string& where, const std::string& what);
    void CheckUnknown(Frame& f);
    std::vector<Frame> stack_;
    std::vector<std::string> errors_;
    bool strict_;
};

class JsonWriter : public FieldVisitor {
public:
    JsonWriter();
    void Value(const char* name, bool& v) override { Put(name, v); }
    void Value(const char* name, int& v) override { Put(name, v); }
    void Value(const char* name, int64_t& v) override { Put(name, v); }
    void Value(const char* name, float& v) override { Put(name, v); }
    void Value(const char* name, double& v) override { Put(name, v); }
    void Value(const char* name, std::string& v) override { Put(name, v); }
    void Value(const char* name, Vec2& v) override;
    void Value(const char* name, Vec3& v) override;
    void Value(const char* name, Color& v) override;
    void Reference(const char* name, ObjectRefBase& ref) override;
    bool BeginObject(const char* name) override;
    void EndObject() override;
    bool BeginArray(const char* name, size_t& size) override;
    void EndArray() override;
    JsonValue& result() { return root_; }

private:
    template <class T>
    void Put(const char* name, const T& v) {
        JsonValue& top = *stack_.back();
        if (name)
            top[name] = v;
        else
            top.push_back(v);
    }
    JsonValue& Slot(const char* name);
    JsonValue root_;
    std::vector<JsonValue*> stack_;
};

}  // namespace Engine
