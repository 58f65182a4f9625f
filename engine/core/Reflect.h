#pragma once
// Field reflection: a type declares its fields once (BR_FIELDS, BR_COMPONENT) and
// visitors read them from JSON, write them to JSON, copy or resolve references.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"

#define BR_PARENS ()
#define BR_EXPAND(...) BR_EXPAND4(BR_EXPAND4(BR_EXPAND4(BR_EXPAND4(__VA_ARGS__))))
#define BR_EXPAND4(...) BR_EXPAND3(BR_EXPAND3(BR_EXPAND3(BR_EXPAND3(__VA_ARGS__))))
#define BR_EXPAND3(...) BR_EXPAND2(BR_EXPAND2(BR_EXPAND2(BR_EXPAND2(__VA_ARGS__))))
#define BR_EXPAND2(...) BR_EXPAND1(BR_EXPAND1(BR_EXPAND1(BR_EXPAND1(__VA_ARGS__))))
#define BR_EXPAND1(...) __VA_ARGS__
#define BR_FOR_EACH(macro, ...) __VA_OPT__(BR_EXPAND(BR_FOR_EACH_HELPER(macro, __VA_ARGS__)))
#define BR_FOR_EACH_HELPER(macro, a1, ...) \
    macro(a1) __VA_OPT__(BR_FOR_EACH_AGAIN BR_PARENS(macro, __VA_ARGS__))
#define BR_FOR_EACH_AGAIN() BR_FOR_EACH_HELPER
#define BR_VISIT_FIELD(f) v.Field(#f, f);

// Declares the reflected fields of a plain record.
#define BR_FIELDS(...)                           \
    template <class V>                           \
    void VisitFields(V& v) {                     \
        BR_FOR_EACH(BR_VISIT_FIELD, __VA_ARGS__) \
    }

// Declares the reflected fields of a record that extends another reflected record.
#define BR_FIELDS_BASE(Base, ...)                \
    template <class V>                           \
    void VisitFields(V& v) {                     \
        Base::VisitFields(v);                    \
        BR_FOR_EACH(BR_VISIT_FIELD, __VA_ARGS__) \
    }

namespace Engine {

class ObjectRefBase;

// Visits the fields of a record. Reading visitors assign, writing visitors read,
// walking visitors only look (for references).
class FieldVisitor {
public:
    enum class Mode { Read, Write, Walk };
    explicit FieldVisitor(Mode m) : mode_(m) {}
    virtual ~FieldVisitor() = default;
    Mode mode() const { return mode_; }
    bool reading() const { return mode_ == Mode::Read; }

    // A null name addresses the next element of the array being visited.
    virtual void Value(const char* name, bool& v) = 0;
    virtual void Value(const char* name, int& v) = 0;
    virtual void Value(const char* name, int64_t& v) = 0;
    virtual void Value(const char* name, float& v) = 0;
    virtual void Value(const char* name, double& v) = 0;
    virtual void Value(const char* name, std::string& v) = 0;
    virtual void Value(const char* name, Vec2& v) = 0;
    virtual void Value(const char* name, Vec3& v) = 0;
    virtual void Value(const char* name, Color& v) = 0;
    virtual void Reference(const char* name, ObjectRefBase& ref) = 0;
    // Structure: Begin* returns false when a reader finds no such key (the field
    // keeps its value); on true the matching End* must follow.
    virtual bool BeginObject(const char* name) = 0;
    virtual void EndObject() = 0;
    virtual bool BeginArray(const char* name, size_t& size) = 0;
    virtual void EndArray() = 0;
    // Reports a problem with the value just visited under `name` (readers record it).
    virtual void Report(const char* name, const std::string& problem) {
        (void)name;
        (void)problem;
    }

    template <class T>
    void Field(const char* name, T& f);

private:
    Mode mode_;
};

template <class T>
concept HasVisitFields = requires(T& t, FieldVisitor& v) {
    t.VisitFields(v);
};
template <class T>
concept HasReflectValue = requires(T& t, FieldVisitor& v) {
    t.ReflectValue(v, "x");
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
void FieldVisitor::Field(const char* name, T& f) {
    if constexpr (std::is_enum_v<T>) {
        int tmp = static_cast<int>(f);
        Value(name, tmp);
        if (reading()) f = static_cast<T>(tmp);
    } else if constexpr (std::is_base_of_v<ObjectRefBase, T>) {
        Reference(name, f);
    } else if constexpr (HasReflectValue<T>) {
        f.ReflectValue(*this, name);
    } else if constexpr (IsVector<T>::value) {
        size_t n = f.size();
        if (!BeginArray(name, n)) return;
        if (reading()) {
            f.clear();
            f.resize(n);
        }
        for (size_t i = 0; i < n && i < f.size(); ++i) {
            if constexpr (std::is_same_v<T, std::vector<bool>>) {
                bool b = f[i];
                Value(nullptr, b);
                f[i] = b;
            } else {
                Field(nullptr, f[i]);
            }
        }
        EndArray();
    } else if constexpr (HasVisitFields<T>) {
        if (!BeginObject(name)) return;
        f.VisitFields(*this);
        EndObject();
    } else {
        Value(name, f);
    }
}

}  // namespace Engine
