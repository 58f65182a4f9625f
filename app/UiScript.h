#pragma once
// Scripted interface actions: "<seconds> click <object name>", "<seconds> key <KEY>"
// and "<seconds> dump", seconds in real frame time from the start of the run.
#include <string>
#include <vector>

namespace App {

struct UiAction {
    enum class Kind { Click, Key, Dump } kind = Kind::Click;
    double time = 0;
    std::string argument;  // object name or key name
};

bool ParseUiScript(const std::string& text, const std::string& source, std::vector<UiAction>& out,
                   std::string* error);

class UiScript {
public:
    explicit UiScript(std::vector<UiAction> actions) : actions_(std::move(actions)) {}
    // Performs every action whose time has come; keys are pressed for one frame.
    void Advance(double realTime);

private:
    std::vector<UiAction> actions_;
    size_t next_ = 0;
    std::vector<std::string> releaseNext_;
};

}  // namespace App
