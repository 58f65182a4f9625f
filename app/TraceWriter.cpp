#include "app/TraceWriter.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/config/EventsConfig.h"
#include "game/config/GameConfig.h"
#include "game/maingame/character/CharacterControlBase.h"
#include "game/maingame/character/CharacterRun.h"
#include "game/maingame/level/CameraFollow.h"
#include "game/maingame/level/LevelController.h"

namespace App {
namespace {
using Bontu::Config::EventsConfig;
using Bontu::Config::GameConfig;
using Bontu::MainGame::CameraFollow;
using Bontu::MainGame::CharacterControlBase;
using Bontu::MainGame::LevelController;

std::string Num(double v) {
    if (!std::isfinite(v)) return "0";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    std::string s = buf;
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}
}  // namespace

TraceWriter::TraceWriter(const std::string& file) {
    out_ = std::fopen(file.c_str(), "w");
    handlers_[0] = EventsConfig::AddStartGameEvent([this] {
        started_ = true;
        Event("start");
    });
    handlers_[1] = EventsConfig::AddGameoverEvent([this] { Event("death"); });
    handlers_[2] = EventsConfig::AddCreateCharacterEvent([this] { Event("respawn"); });
}

TraceWriter::~TraceWriter() {
    EventsConfig::RemoveStartGameEvent(handlers_[0]);
    EventsConfig::RemoveGameoverEvent(handlers_[1]);
    EventsConfig::RemoveCreateCharacterEvent(handlers_[2]);
    if (out_) std::fclose(out_);
}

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
        s.angle = z > 180 ? z - 360 : z;
    }
    s.alive = !GameConfig::gameOver;
    return s;
}

// The character fields shared by the main line and the clone object, without braces.
std::string TraceWriter::Fields(const State& s) {
    return "\"x\":" + Num(s.x) + ",\"y\":" + Num(s.y) + ",\"vx\":" + Num(s.vx) +
           ",\"vy\":" + Num(s.vy) + ",\"mode\":" + std::to_string(s.mode) +
           ",\"grounded\":" + (s.grounded ? "true" : "false") + ",\"gravity\":" + Num(s.gravity) +
           ",\"size\":" + Num(s.size) + ",\"speed\":" + Num(s.speed) +
           ",\"angle\":" + Num(s.angle) + ",\"alive\":" + (s.alive ? "true" : "false");
}

void TraceWriter::Event(const char* name, const std::string& extra) {
    if (!out_) return;
    auto* c = LevelController::mainCharacter.get();
    Engine::Vec3 p = c ? c->transform().position() : Engine::Vec3{};
    std::fprintf(out_, "{\"event\":\"%s\",\"t\":%s,\"x\":%s,\"y\":%s%s}\n", name,
                 Num(Engine::Time::time()).c_str(), Num(p.x).c_str(), Num(p.y).c_str(),
                 extra.c_str());
}

void TraceWriter::CheckEvents(const State& now) {
    if (GameConfig::jumpCount > jumps_) Event("jump");
    jumps_ = GameConfig::jumpCount;
    if (GameConfig::coinCount > coins_) Event("coin");
    coins_ = GameConfig::coinCount;
    int cps = static_cast<int>(GameConfig::checkPointData.size());
    if (cps > checkpoints_)
        Event("checkpoint", ",\"id\":" + std::to_string(GameConfig::checkPointId));
    checkpoints_ = cps;
    if (now.valid && last_.valid) {
        if (now.mode != last_.mode) Event("mode", ",\"to\":" + std::to_string(now.mode));
        if ((now.gravity >= 0) != (last_.gravity >= 0))
            Event("gravity", std::string(",\"sign\":") + (now.gravity >= 0 ? "1" : "-1"));
        if (now.size != last_.size) Event("size", ",\"size\":" + Num(now.size));
        if (now.speed != last_.speed && now.speed > 0 && last_.speed > 0)
            Event("speed", ",\"speed\":" + Num(now.speed));
    }
    CheckCompleted();
}

void TraceWriter::CheckCompleted() {
    bool completed = LevelController::Summary().completed;
    if (completed && !wasCompleted_) Event("complete");
    wasCompleted_ = completed;
}

void TraceWriter::AfterPhysics() {
    if (!out_) return;
    auto& world = Engine::World::Get();
    if (world.sceneName() != scene_) {
        scene_ = world.sceneName();
        Event("scene", ",\"name\":\"" + scene_ + "\"");
    }
    if (!started_ || !LevelController::instance) return;
    State now = Read(LevelController::mainCharacter.get());
    CheckEvents(now);
    if (now.valid) {
        std::string line = "{\"step\":" + std::to_string(step_) +
                           ",\"t\":" + Num(Engine::Time::time()) + "," + Fields(now) +
                           ",\"percent\":" + std::to_string(LevelController::Summary().percent);
        Engine::Vec3 cam{};
        if (CameraFollow::instance) cam = CameraFollow::instance->transform().position();
        line += ",\"camx\":" + Num(cam.x) + ",\"camy\":" + Num(cam.y) + ",\"clone\":";
        State clone = Read(LevelController::cloneCharacter.get());
        line += clone.valid ? "{" + Fields(clone) + "}" : "null";
        line += "}\n";
        std::fputs(line.c_str(), out_);
    }
    last_ = now;
    ++step_;
}

void TraceWriter::EndFrame() {
    // The end of the map is found by the camera after the fixed steps of a frame.
    if (started_) CheckCompleted();
    if (out_) std::fflush(out_);
}

}  // namespace App
