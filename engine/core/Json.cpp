/*
 * Moves records to and from JSON by handing a field visitor to a callback that names the fields.
 * Reading parses the text into a tree, and JsonReader walks it with a stack of frames, collecting
 * errors rather than stopping at the first. Writing goes either through JsonWriter, which builds a
 * tree for indented output, or through JsonTextWriter, which appends compact text directly. In the
 * visitors, a null name means the next array element, and a Begin call that returned true must be
 * matched by its End call.
 */
#include "engine/core/Json.h"

#include <charconv>
#include <cmath>

#include "engine/core/JsonVisitors.h"
#include "engine/core/NumberText.h"
#include "engine/core/Ref.h"

namespace Engine {

// ---- reader ----------------------------------------------------------------

JsonValue ParseJsonText(std::string_view text, std::string* where) {
    try {
        return JsonValue::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        if (where) {
            size_t byte = e.byte > 0 ? e.byte - 1 : 0;
            int line = 1, column = 1;
            for (size_t i = 0; i < byte && i < text.size(); ++i) {
                if (text[i] == '\n') {
                    ++line;
                    column = 1;
                } else {
                    ++column;
                }
            }
            *where = "line " + std::to_string(line) + ", column " + std::to_string(column);
        }
    } catch (const std::exception&) {
        // Other exceptions carry no position; the empty text makes Read leave out the " at ..."
        // part.
        if (where) *where = "";
    }
    // Failure is signalled by the discarded value, which callers must test for before using the
    // result.
    return JsonValue(JsonValue::value_t::discarded);
}

JsonReader::JsonReader(const JsonValue& root, std::string location, bool strict)
    : FieldVisitor(Mode::Read), strict_(strict) {
    // Frames hold pointers into the caller's tree, so root must outlive the reader.
    stack_.push_back({&root, std::move(location), 0, {}});
}

void JsonReader::Fail(const std::string& where, const std::string& what) {
    errors_.push_back(where + ": " + what);
}

// Finds the value for the next read and puts its path in `where` for error messages. Null means
// absent, which the Value methods treat like a JSON null: the variable keeps what it held, so
// defaults set beforehand survive.
const JsonValue* JsonReader::Locate(const char* name, std::string& where) {
    Frame& f = stack_.back();
    if (name) {
        where = f.location + "/" + name;
        // Recorded even when the field is absent or has the wrong type, so CheckUnknown complains
        // only about keys that were never asked for.
        f.seen.insert(name);
        if (!f.node->is_object()) return nullptr;
        auto it = f.node->find(name);
        return it == f.node->end() ? nullptr : &*it;
    }
    where = f.location + "/" + std::to_string(f.index);
    if (!f.node->is_array() || f.index >= f.node->size()) return nullptr;
    // The index advances here, so unnamed reads follow array order; past the end, Locate returns
    // null.
    return &(*f.node)[f.index++];
}

// Marks a key of the current object as known without reading it, so that strict mode accepts it.
void JsonReader::Ignore(const std::string& key) { stack_.back().seen.insert(key); }

void JsonReader::CheckUnknown(Frame& f) {
    if (!strict_ || !f.node->is_object()) return;
    for (auto it = f.node->begin(); it != f.node->end(); ++it)
        if (!f.seen.count(it.key())) Fail(f.location + "/" + it.key(), "unknown field");
}

// The root frame is never closed by EndObject, so its unknown fields are checked here, after the
// visit.
void JsonReader::Finish() { CheckUnknown(stack_.front()); }

void JsonReader::Value(const char* name, bool& v) {
    std::string where;
    auto* j = Locate(name, where);
    if (!j || j->is_null()) return;
    if (j->is_boolean())
        v = j->get<bool>();
    else if (j->is_number_integer())
        v = j->get<int64_t>() != 0;
    else
        Fail(where, "expected true or false");
}

void JsonReader::Value(const char* name, int& v) {
    // Starting from the current value lets a missing field pass through unchanged. Values outside
    // the int range are clamped: 3000000000 becomes 2147483647.
    int64_t w = v;
    Value(name, w);
    v = static_cast<int>(std::clamp<int64_t>(w, INT32_MIN, INT32_MAX));
}

void JsonReader::Value(const char* name, int64_t& v) {
    std::string where;
    auto* j = Locate(name, where);
    if (!j || j->is_null()) return;
    if (j->is_number_integer()) {
        v = j->get<int64_t>();
    } else if (j->is_number_float()) {
        double d = j->get<double>();
        // A float counts if it has no fraction: 3.0 gives 3, while 2.5 is an error. The 9e18 bound
        // lies below the int64_t maximum of about 9.22e18, so the cast cannot overflow.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9e18)
            v = static_cast<int64_t>(d);
        else
            Fail(where, "expected a whole number");
    } else if (j->is_boolean()) {
        v = j->get<bool>() ? 1 : 0;
    } else {
        Fail(where, "expected a whole number");
    }
}

void JsonReader::Value(const char* name, float& v) {
    // A float survives the trip through double exactly, so a missing field leaves v as it was.
    double d = v;
    Value(name, d);
    v = static_cast<float>(d);
}

void JsonReader::Value(const char* name, double& v) {
    std::string where;
    auto* j = Locate(name, where);
    if (!j || j->is_null()) return;
    if (j->is_number())
        v = j->get<double>();
    else
        Fail(where, "expected a number");
}

void JsonReader::Value(const char* name, std::string& v) {
    std::string where;
    auto* j = Locate(name, where);
    if (!j || j->is_null()) return;
    if (j->is_string())
        v = j->get<std::string>();
    else
        Fail(where, "expected a text");
}

// Accepts an array of two or three numbers or an object with x, y and z. The result is built in a
// copy and assigned only on success, so a bad component never leaves v half changed.
bool JsonReader::ParseVec3(const JsonValue& j, Vec3& v) {
    auto num = [](const JsonValue& e, float& out) {
        if (!e.is_number()) return false;
        out = e.get<float>();
        return true;
    };
    if (j.is_array()) {
        if (j.size() < 2 || j.size() > 3) return false;
        Vec3 r{};
        if (!num(j[0], r.x) || !num(j[1], r.y)) return false;
        if (j.size() == 3 && !num(j[2], r.z)) return false;
        v = r;
        return true;
    }
    if (j.is_object()) {
        // Starts from the current value, so {"y": 5} changes y alone.
        Vec3 r = v;
        for (auto [k, ptr] : {std::pair{"x", &r.x}, {"y", &r.y}, {"z", &r.z}}) {
            auto it = j.find(k);
            if (it != j.end() && !num(*it, *ptr)) return false;
        }
        v = r;
        return true;
    }
    return false;
}

// Accepts hex text, an array of three or four numbers, or an object with r, g, b and a. As in
// ParseVec3, c is changed only on success, and keys absent from an object keep their current
// values.
bool JsonReader::ParseColor(const JsonValue& j, Color& c) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (!s.empty() && s[0] == '#') s = s.substr(1);
        if (s.size() != 6 && s.size() != 8) return false;
        // Each digit is checked first because std::stoi would throw on text such as "zz" and
        // accept a sign, as in "+1".
        for (char ch : s)
            if (!std::isxdigit(static_cast<unsigned char>(ch))) return false;
        // Two digits map to 0..1: "#FF8000" gives 1, 128 / 255 (about 0.502) and 0, with alpha 1
        // as no fourth pair is present.
        auto byte = [&](size_t i) { return std::stoi(s.substr(i, 2), nullptr, 16) / 255.0f; };
        c = {byte(0), byte(2), byte(4), s.size() == 8 ? byte(6) : 1.0f};
        return true;
    }
    auto num = [](const JsonValue& e, float& out) {
        if (!e.is_number()) return false;
        out = e.get<float>();
        return true;
    };
    if (j.is_array()) {
        if (j.size() < 3 || j.size() > 4) return false;
        Color r;
        if (!num(j[0], r.r) || !num(j[1], r.g) || !num(j[2], r.b)) return false;
        if (j.size() == 4 && !num(j[3], r.a)) return false;
        c = r;
        return true;
    }
    if (j.is_object()) {
        Color r = c;
        for (auto [k, ptr] : {std::pair{"r", &r.r}, {"g", &r.g}, {"b", &r.b}, {"a", &r.a}}) {
            auto it = j.find(k);
            if (it != j.end() && !num(*it, *ptr)) return false;
        }
        c = r;
        return true;
    }
    return false;
}

void JsonReader::Value(const char* name, Vec2& v) {
    std::string where;
    auto* j = Locate(name, where);
    if (!j || j->is_null()) return;
    // Shares the Vec3 parser, so a third component is accepted and dropped, and an object naming
    // only x keeps y.
    Vec3 t{v.x, v.y, 0};
    if (ParseVec3(*j, t))
        v = {t.x, t.y};
    else
        Fail(where, "expected [x, y] or {\"x\", \"y\"}");
}

void JsonReader::Value(const char* name, Vec3& v) {
    std::string where;
    auto* j = Locate(name, where);
    if (!j || j->is_null()) return;
    if (!ParseVec3(*j, v)) Fail(where, "expected [x, y, z] or {\"x\", \"y\", \"z\"}");
}

void JsonReader::Value(const char* name, Color& v) {
    std::string where;
    auto* j = Locate(name, where);
    if (!j || j->is_null()) return;
    if (!ParseColor(*j, v))
        Fail(where, "expected a colour ([r, g, b, a], {\"r\"...} or \"#RRGGBB\")");
}

void JsonReader::Reference(const char* name, ObjectRefBase& ref) {
    std::string where;
    auto* j = Locate(name, where);
    if (!j || j->is_null()) return;
    if (j->is_string())
        ref.path = j->get<std::string>();
    else
        Fail(where, "expected a path to an object");
}

bool JsonReader::BeginObject(const char* name) {
    std::string where;
    auto* j = Locate(name, where);
    if (!j || j->is_null()) return false;
    if (!j->is_object()) {
        Fail(where, "expected an object");
        return false;
    }
    // The frame is pushed only on success. After a false return the caller must not call
    // EndObject, or it would pop the enclosing frame.
    stack_.push_back({j, where, 0, {}});
    return true;
}

void JsonReader::EndObject() {
    // The check must come before the pop, while the set of requested keys still exists.
    CheckUnknown(stack_.back());
    stack_.pop_back();
}

bool JsonReader::BeginArray(const char* name, size_t& size) {
    std::string where;
    auto* j = Locate(name, where);
    if (!j || j->is_null()) return false;
    if (!j->is_array()) {
        Fail(where, "expected an array");
        return false;
    }
    // The caller gets the element count and makes that many unnamed reads, each of which moves
    // this frame's index on.
    size = j->size();
    stack_.push_back({j, where, 0, {}});
    return true;
}

// Array elements have no keys, so there is nothing to check as unknown, and elements left unread
// are not reported.
void JsonReader::EndArray() { stack_.pop_back(); }

// ---- writer ----------------------------------------------------------------

JsonWriter::JsonWriter() : FieldVisitor(Mode::Write), root_(JsonValue::object()) {
    stack_.push_back(&root_);
}

// Returns the place for the next value: the named member, created if needed, or a fresh null
// appended to the array. Only the innermost container grows, so the pointers on stack_ to
// containers still open stay valid.
JsonValue& JsonWriter::Slot(const char* name) {
    JsonValue& top = *stack_.back();
    if (name) return top[name];
    top.push_back(nullptr);
    return top.back();
}

void JsonWriter::Value(const char* name, Vec2& v) {
    // The JSON library turns a list of pairs that each start with a string into an object rather
    // than an array.
    Slot(name) = JsonValue{{"x", v.x}, {"y", v.y}};
}
void JsonWriter::Value(const char* name, Vec3& v) {
    Slot(name) = JsonValue{{"x", v.x}, {"y", v.y}, {"z", v.z}};
}
void JsonWriter::Value(const char* name, Color& v) {
    Slot(name) = JsonValue{{"r", v.r}, {"g", v.g}, {"b", v.b}, {"a", v.a}};
}
void JsonWriter::Reference(const char* name, ObjectRefBase& ref) { Put(name, ref.path); }

bool JsonWriter::BeginObject(const char* name) {
    JsonValue& s = Slot(name);
    // Set to an object first, so that a record without fields is written as {} and not null.
    s = JsonValue::object();
    stack_.push_back(&s);
    return true;
}
void JsonWriter::EndObject() { stack_.pop_back(); }
bool JsonWriter::BeginArray(const char* name, size_t&) {
    JsonValue& s = Slot(name);
    s = JsonValue::array();
    stack_.push_back(&s);
    return true;
}
void JsonWriter::EndArray() { stack_.pop_back(); }

// ---- text writer -----------------------------------------------------------

namespace {

// Writes records straight to compact JSON text (saving happens on every jump, so
// no intermediate tree is built).
class JsonTextWriter : public FieldVisitor {
public:
    JsonTextWriter() : FieldVisitor(Mode::Write) { out_.reserve(1024); }
    void Value(const char* name, bool& v) override { Key(name) += v ? "true" : "false"; }
    void Value(const char* name, int& v) override { Int(name, v); }
    void Value(const char* name, int64_t& v) override { Int(name, v); }
    void Value(const char* name, float& v) override {
        Key(name);
        Number(v);
    }
    void Value(const char* name, double& v) override {
        Key(name);
        Number(v);
    }
    void Value(const char* name, std::string& v) override {
        Key(name);
        String(v);
    }
    void Value(const char* name, Vec2& v) override {
        Key(name);
        Fields({{"x", v.x}, {"y", v.y}});
    }
    void Value(const char* name, Vec3& v) override {
        Key(name);
        Fields({{"x", v.x}, {"y", v.y}, {"z", v.z}});
    }
    void Value(const char* name, Color& v) override {
        Key(name);
        Fields({{"r", v.r}, {"g", v.g}, {"b", v.b}, {"a", v.a}});
    }
    void Reference(const char* name, ObjectRefBase& ref) override {
        Key(name);
        String(ref.path);
    }
    bool BeginObject(const char* name) override {
        Key(name) += '{';
        // Pushed after Key, which needs the flag of the enclosing level to decide on the comma.
        first_.push_back(true);
        return true;
    }
    void EndObject() override {
        out_ += '}';
        first_.pop_back();
    }
    bool BeginArray(const char* name, size_t&) override {
        Key(name) += '[';
        first_.push_back(true);
        return true;
    }
    void EndArray() override {
        out_ += ']';
        first_.pop_back();
    }
    // Closes the brace that out_ starts with and moves the text out, so it can be called once,
    // after the containers have been closed.
    std::string Finish() {
        out_ += '}';
        return std::move(out_);
    }

private:
    // Writes what must precede a value: a comma unless it is the first at this level, then the
    // quoted name and colon if there is one. For fields a and b holding 1 and 2 this yields
    // {"a":1,"b":2}.
    std::string& Key(const char* name) {
        if (!first_.back()) out_ += ',';
        first_.back() = false;
        if (name) {
            String(name);
            out_ += ':';
        }
        return out_;
    }
    template <class T>
    void Int(const char* name, T v) {
        Key(name);
        // The longest int64_t takes 20 characters with its sign. std::to_chars adds no terminator,
        // so the end comes from r.ptr.
        char buf[24];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        out_.append(buf, r.ptr);
    }
    template <class T>
    void Number(T v) {
        // JSON has no form for NaN or infinity. JsonReader skips null, so such a field keeps its
        // preset value when read back.
        if (!std::isfinite(v)) {
            out_ += "null";
            return;
        }
        char buf[32];
        out_.append(buf, WriteShortest(buf, buf + sizeof buf, v));
    }
    void Fields(std::initializer_list<std::pair<const char*, float>> fields) {
        out_ += '{';
        // Has its own comma flag, since these inner keys do not go through Key and first_.
        bool firstField = true;
        for (auto& [k, v] : fields) {
            if (!firstField) out_ += ',';
            firstField = false;
            String(k);
            out_ += ':';
            Number(v);
        }
        out_ += '}';
    }
    // Length of the valid UTF-8 sequence at s[i], or 0.
    static size_t Utf8Length(std::string_view s, size_t i) {
        // The top bits of the first byte give the length, and each following byte must start with
        // bits 10. For C3 A9, C3 >> 5 is 6, so the length is 2, and A9 >> 6 is 2 as required.
        auto c = static_cast<unsigned char>(s[i]);
        size_t n = c < 0x80           ? 1
                   : (c >> 5) == 0x6  ? 2
                   : (c >> 4) == 0xE  ? 3
                   : (c >> 3) == 0x1E ? 4
                                      : 0;
        // Also catches a sequence cut off by the end of the text, before the loop could read past
        // it.
        if (n == 0 || i + n > s.size()) return 0;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return 0;
        return n;
    }
    void String(std::string_view s) {
        out_ += '"';
        for (size_t i = 0; i < s.size();) {
            auto c = static_cast<unsigned char>(s[i]);
            size_t n = Utf8Length(s, i);
            if (n == 0) {
                out_ += "\\ufffd";  // a byte that is not UTF-8 would make the file unreadable
                ++i;
                continue;
            }
            if (n > 1) {
                out_.append(s.substr(i, n));
                i += n;
                continue;
            }
            ++i;
            switch (c) {
                case '"':
                    out_ += "\\\"";
                    break;
                case '\\':
                    out_ += "\\\\";
                    break;
                case '\n':
                    out_ += "\\n";
                    break;
                case '\r':
                    out_ += "\\r";
                    break;
                case '\t':
                    out_ += "\\t";
                    break;
                default:
                    if (c < 0x20) {
                        char buf[8];
                        std::snprintf(buf, sizeof buf, "\\u%04x", c);
                        out_ += buf;
                    } else {
                        out_ += static_cast<char>(c);
                    }
            }
        }
        out_ += '"';
    }
    std::string out_ = "{";
    // One flag per open container, true until its first value is written; the initial entry is for
    // the root object.
    std::vector<bool> first_{true};
};

}  // namespace

// ---- records ---------------------------------------------------------------

namespace Json {

// Runs the same visit in both forms. The indented form replaces invalid UTF-8 in dump, which would
// otherwise throw.
std::string Write(const VisitFn& visit, bool pretty) {
    if (!pretty) {
        JsonTextWriter w;
        visit(w);
        return w.Finish();
    }
    JsonWriter w;
    visit(w);
    return w.result().dump(2, ' ', false, JsonValue::error_handler_t::replace);
}

bool Read(std::string_view text, const VisitFn& visit, std::string* error,
          const std::string& source, bool strict) {
    std::string where;
    JsonValue root = ParseJsonText(text, &where);
    if (root.is_discarded()) {
        if (error) *error = source + ": invalid JSON" + (where.empty() ? "" : " at " + where);
        return false;
    }
    // Both checks come before the visit, so text that is malformed or not an object leaves the
    // record untouched.
    if (!root.is_object()) {
        if (error) *error = source + ": expected a JSON object";
        return false;
    }
    JsonReader r(root, "", strict);
    visit(r);
    r.Finish();
    // The visit has already stored the fields that were valid, so a false return here can leave
    // the record partly updated. Only the first error is reported, for example "a.json: /size:
    // expected a whole number".
    if (!r.errors().empty()) {
        if (error) *error = source + ": " + r.errors().front();
        return false;
    }
    return true;
}

}  // namespace Json
}  // namespace Engine
