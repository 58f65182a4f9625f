#pragma once
// Records to and from JSON text by field name, from their one field declaration.
// Missing keys keep defaults, unknown keys are ignored, enums are whole numbers,
// fields are written in declaration order.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Reflect.h"

namespace Engine::Json {

using VisitFn = std::function<void(FieldVisitor&)>;

std::string Write(const VisitFn& visit, bool pretty = false);
// On failure returns false and puts "<source>: <location>: <problem>" into *error.
bool Read(std::string_view text, const VisitFn& visit, std::string* error = nullptr,
          const std::string& source = "json", bool strict = false);

template <class T>
std::string ToJson(T& record, bool pretty = false) {
    return Write([&](FieldVisitor& v) { record.VisitFields(v); }, pretty);
}

template <class T>
bool FromJson(std::string_view text, T& record, std::string* error = nullptr,
              const std::string& source = "json") {
    return Read(
        text, [&](FieldVisitor& v) { record.VisitFields(v); }, error, source);
}

}  // namespace Engine::Json
