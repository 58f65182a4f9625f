/*
 * Trace lines come about in two ways. Start, death, respawn and portal handlers write as their
 * event fires, while the other changes are found by comparing the present state with the
 * remembered one. AfterPhysics drives that comparison once per fixed step and then writes the
 * state line, so a step's detected events stand before its state. Both ways end in WriteLine, and
 * the first error silences everything after it. The RunReport is held by reference and must
 * outlive the writer.
 */
#include "app/TraceWriter.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "app/RunReport.h"
#include "engine/core/JsonVisitors.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/config/EventsConfig.h"
#include "game/config/GameConfig.h"
#include "game/maingame/character/CharacterControlBase.h"
#include "game/maingame/character/CharacterRun.h"
#include "game/maingame/level/CameraFollow.h"
#include "game/maingame/level/LevelController.h"
#include "game/maingame/portal/PortalMode.h"

namespace App {
namespace {
using Bontu::Config::EventsConfig;
using Bontu::Config::GameConfig;
using Bontu::MainGame::CameraFollow;
using Bontu::MainGame::CharacterControlBase;
using Bontu::MainGame::LevelController;
using Engine::JsonValue;

// A number to three decimals (halves to even), or as it is when `exact`, written without
// trailing zeros: whole values as integers, never "-0".
JsonValue Num(double v, bool exact) {
    // JSON has no NaN or infinity, so these are written as 0.
    if (!std::isfinite(v)) return 0;
    // 0.0625 becomes 62.5, which rounds to the even 62 and gives 0.062.
    double r = exact ? v : std::nearbyint(v * 1000) / 1000;
    // -0.0004 rounds to negative zero, which equals 0 and leaves here as a plain integer 0.
    if (r == 0) return 0;
    // The bound keeps the cast well inside int64_t; larger whole values stay floating point.
    if (r == std::trunc(r) && std::fabs(r) < 1e15) return static_cast<int64_t>(r);
    return r;
}

std::string Text(const JsonValue& line) {
    return line.dump(-1, ' ', false, JsonValue::error_handler_t::replace);
}
}  // namespace

TraceWriter::TraceWriter(const std::string& file, const RunReport& report, bool exact)
    : file_(file), report_(report), exact_(exact) {
    // Mode "w" empties an existing file. If opening fails the handlers are still registered, but
    // ok() is false and they write nothing.
    out_ = std::fopen(file.c_str(), "w");
    if (!out_) error_ = file + ": cannot be written (" + std::strerror(errno) + ")";
    handlers_[0] = EventsConfig::AddStartGameEvent([this] {
        // Set once and never cleared, so step lines go on through later deaths and scenes.
        started_ = true;
        Event("start");
    });
    handlers_[1] = EventsConfig::AddGameoverEvent([this] { Event("death"); });
    handlers_[2] = EventsConfig::AddCreateCharacterEvent([this] { Event("respawn"); });
    handlers_[3] = Bontu::MainGame::PortalSignal::fired.Add(
        [this](const std::string& kind) { TextEvent("portal", "kind", kind); });
}

// The handlers go first so that none can fire into a closed file. The result of Close is dropped
// here; a caller who wants to know of a late failure calls Close beforehand.
TraceWriter::~TraceWriter() {
    EventsConfig::RemoveStartGameEvent(handlers_[0]);
    EventsConfig::RemoveGameoverEvent(handlers_[1]);
    EventsConfig::RemoveCreateCharacterEvent(handlers_[2]);
    Bontu::MainGame::PortalSignal::fired.Remove(handlers_[3]);
    Close();
}

// A repeated call, or one after a failed open, only reports whether an error is stored.
bool TraceWriter::Close() {
    if (!out_) return error_.empty();
    bool flushed = std::fflush(out_) == 0;
    // Saved at once because fclose may overwrite errno. The file is closed even when the flush
    // failed, and an error stored earlier is kept.
    int flushErrno = errno;
    bool closed = std::fclose(out_) == 0;
    out_ = nullptr;
    if ((!flushed || !closed) && error_.empty())
        error_ =
            file_ + ": cannot be written (" + std::strerror(flushed ? errno : flushErrno) + ")";
    return error_.empty();
}

void TraceWriter::WriteLine(const std::string& line) {
    if (!ok()) return;
    if (std::fputs(line.c_str(), out_) < 0 || std::fputc('\n', out_) == EOF)
        error_ = file_ + ": cannot be written (" + std::strerror(errno) + ")";
}

// The cast from void* adjusts nothing, so the pointer must be that of a CharacterControlBase. Null
// gives a state with valid false; a missing part, such as the rigid body, leaves its fields at
// their defaults.
TraceWriter::State TraceWriter::Read(void* p) {
    State s;
    auto* c = static_cast<CharacterControlBase*>(p);
    if (!c) return s;
    s.valid = true;
    Engine::Vec3 pos = c->transform().position();
    s.x = pos.x;
    s.y = pos.y;
    if (auto* rb = c->rb.get()) {
        s.vx = rb->velocity().x;
        s.vy = rb->velocity().y;
    }
    s.mode = static_cast<int>(c->characterType);
    s.grounded = c->grounded;
    if (c->character) {
        s.gravity = c->character->GetGravity();
        s.size = c->character->size;
    }
    if (auto* run = c->characterRun.get()) s.speed = run->speedRun;
    if (auto* body = c->body.get()) {
        float z = body->transform().eulerAngles().z;
        // Angles above 180 turn negative: 350 becomes -10, while 180 stays.
        s.angle = z > 180 ? z - 360 : z;
    }
    // The flag is global, so the main character and the clone always report the same value.
    s.alive = !GameConfig::gameOver;
    return s;
}

namespace {
// The character fields shared by the main line and the clone object.
template <class State>
void PutFields(JsonValue& line, const State& s, bool exact) {
    // The App:: prefix is needed, since a plain Num here would name the lambda being declared.
    // State is a template parameter because TraceWriter::State is private and cannot be named from
    // this function.
    auto Num = [exact](double v) { return App::Num(v, exact); };
    line["x"] = Num(s.x);
    line["y"] = Num(s.y);
    line["vx"] = Num(s.vx);
    line["vy"] = Num(s.vy);
    line["mode"] = s.mode;
    line["grounded"] = s.grounded;
    line["gravity"] = Num(s.gravity);
    line["size"] = Num(s.size);
    line["speed"] = Num(s.speed);
    line["angle"] = Num(s.angle);
    line["alive"] = s.alive;
}

JsonValue EventLine(const char* name, bool exact) {
    auto Num = [exact](double v) { return App::Num(v, exact); };
    auto* c = LevelController::mainCharacter.get();
    // Without a main character the event is placed at 0, 0.
    Engine::Vec3 p = c ? c->transform().position() : Engine::Vec3{};
    JsonValue line = JsonValue::object();
    line["event"] = name;
    line["t"] = Num(Engine::Time::time());
    line["x"] = Num(p.x);
    line["y"] = Num(p.y);
    return line;
}
}  // namespace

void TraceWriter::Event(const char* name, const char* key, double value) {
    if (!ok()) return;
    JsonValue line = EventLine(name, exact_);
    if (key) line[key] = Num(value, exact_);
    WriteLine(Text(line));
}

void TraceWriter::TextEvent(const char* name, const char* key, const std::string& text) {
    if (!ok()) return;
    JsonValue line = EventLine(name, exact_);
    line[key] = text;
    WriteLine(Text(line));
}

void TraceWriter::FlagEvent(const char* name, const char* key, bool on) {
    if (!ok()) return;
    JsonValue line = EventLine(name, exact_);
    line[key] = on;
    WriteLine(Text(line));
}

void TraceWriter::SceneEvent(const std::string& scene) { TextEvent("scene", "name", scene); }

void TraceWriter::CheckEvents(const State& now, const State& clone) {
    // Only a rise counts, so a counter reset to 0 writes nothing and is just remembered. A rise
    // from 3 to 5 within one step gives a single event.
    if (GameConfig::jumpCount > jumps_) Event("jump");
    jumps_ = GameConfig::jumpCount;
    if (GameConfig::coinCount > coins_) Event("coin");
    coins_ = GameConfig::coinCount;
    int cps = static_cast<int>(GameConfig::checkPointData.size());
    if (cps > checkpoints_) Event("checkpoint", "id", GameConfig::checkPointId);
    checkpoints_ = cps;
    // Missing level data counts as not mirrored.
    bool mirror = GameConfig::levesldata && GameConfig::levesldata->isLand;
    if (mirror != mirror_) FlagEvent("mirror", "on", mirror);
    mirror_ = mirror;
    // Both states must be valid, so a character that has just appeared is not compared with
    // default values.
    if (now.valid && last_.valid) {
        if (now.mode != last_.mode) Event("mode", "to", now.mode);
        // Zero counts as positive: going from 5 to 0 writes nothing, from 0 to -5 writes sign -1.
        if ((now.gravity >= 0) != (last_.gravity >= 0))
            Event("gravity", "sign", now.gravity >= 0 ? 1 : -1);
        if (now.size != last_.size) Event("size", "size", now.size);
        // Stops and starts are not speed events: 8 to 0 to 10 writes nothing at either step.
        if (now.speed != last_.speed && now.speed > 0 && last_.speed > 0)
            Event("speed", "speed", now.speed);
    }
    // Built by hand because Event carries one extra field and this line needs two. Its x and y are
    // still the main character's.
    if (clone.valid && lastClone_.valid && clone.mode != lastClone_.mode && ok()) {
        JsonValue line = EventLine("mode", exact_);
        line["to"] = clone.mode;
        line["clone"] = true;
        WriteLine(Text(line));
    }
    CheckCompleted();
}

// Writes on the change to completed only. A new visit resets the report's flag, so a later
// completion gets its own event.
void TraceWriter::CheckCompleted() {
    bool completed = report_.visit().completed;
    if (completed && !wasCompleted_) Event("complete");
    wasCompleted_ = completed;
}

void TraceWriter::AfterPhysics() {
    if (!ok()) return;
    auto& world = Engine::World::Get();
    // This comes before the start check, so scene changes are traced even before play begins.
    if (world.sceneName() != scene_) {
        scene_ = world.sceneName();
        SceneEvent(scene_);
    }
    if (!started_ || !LevelController::instance) return;
    State now = Read(LevelController::mainCharacter.get());
    State clone = Read(LevelController::cloneCharacter.get());
    // Must run before last_ is replaced below, and before the state line, which uses the mirror_
    // value set here.
    CheckEvents(now, clone);
    if (now.valid) {
        JsonValue line = JsonValue::object();
        line["step"] = step_;
        line["t"] = Num(Engine::Time::time(), exact_);
        PutFields(line, now, exact_);
        // RunReport updates this at the end of a frame, so the steps carry the figure from an
        // earlier frame.
        line["percent"] = report_.visit().percent;
        Engine::Vec3 cam{};
        if (CameraFollow::instance) cam = CameraFollow::instance->transform().position();
        line["camx"] = Num(cam.x, exact_);
        line["camy"] = Num(cam.y, exact_);
        line["mirror"] = mirror_;
        // Stays null without a clone, so the key is present in every step line.
        JsonValue cloneFields = nullptr;
        if (clone.valid) {
            cloneFields = JsonValue::object();
            PutFields(cloneFields, clone, exact_);
        }
        line["clone"] = std::move(cloneFields);
        WriteLine(Text(line));
    }
    last_ = now;
    lastClone_ = clone;
    // Counts steps without a valid main character too, so the written step numbers may have gaps.
    ++step_;
}

void TraceWriter::EndFrame() {
    // The end of the map is found by the camera after the fixed steps of a frame.
    if (started_) CheckCompleted();
    // Flushing each frame hands the lines to the system, so a later crash of the process does not
    // lose them.
    if (ok() && std::fflush(out_) != 0)
        error_ = file_ + ": cannot be written (" + std::strerror(errno) + ")";
}

}  // namespace App
