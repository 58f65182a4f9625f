/*
 * Holds the focus and the registered back, default and shortcut buttons in one shared State. Move
 * offers an arrow to the focused control first, then looks for a neighbour by screen position.
 * Among registered buttons the latest one that can be clicked now wins, so a dialog opened on top
 * takes the key from the screen below. The components at the end register on enable and unregister
 * on disable.
 */
#include "engine/ui/UINavigation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"

namespace Engine {

BR_REGISTER_COMPONENT(Engine::BackButton)
BR_REGISTER_COMPONENT(Engine::DefaultButton)
BR_REGISTER_COMPONENT(Engine::KeyShortcut)

namespace UINavigation {
namespace {
struct State {
    Ref<Selectable> selected;
    bool highlight = false;
    std::vector<Ref<Button>> backButtons;
    std::vector<Ref<Button>> defaultButtons;
    std::vector<Ref<KeyShortcut>> shortcuts;
    // A value no real frame count reaches, so BackHandledThisFrame is false until the first Back.
    uint64_t backFrame = ~0ull;
};
State& S() {
    static State s;
    return s;
}

// Interactable, drawn, on screen and not covered by something else that takes hits.
bool Clickable(const Selectable* s) {
    return s && s->IsInteractable() && UISystem::Get().ShownAndReachable(s->gameObject());
}

// A control with navigation None can still be clicked, but arrows pass over it.
bool Usable(const Selectable* s) {
    return s && s->navigation != NavigationMode::None && Clickable(s);
}

void Repaint(Selectable* s) {
    if (s) s->UpdateVisual();
}

void Unregister(std::vector<Ref<Button>>& v, Button* b) {
    // Drops entries whose object is gone along the way; a null b removes nothing else.
    std::erase_if(v, [b](const Ref<Button>& r) { return !r || r.get() == b; });
}

// The most recently registered button of the list that can be clicked now.
Button* TopClickable(std::vector<Ref<Button>>& v) {
    UISystem::Get().Refresh();
    std::erase_if(v, [](const Ref<Button>& r) { return !r; });
    for (auto it = v.rbegin(); it != v.rend(); ++it)
        if (Clickable(it->get())) return it->get();
    return nullptr;
}
}  // namespace

Selectable* Selected() { return S().selected.get(); }
bool HighlightVisible() { return S().highlight && S().selected; }

void SetSelected(Selectable* s, bool showHighlight) {
    Selectable* old = S().selected.get();
    // The state changes before the repaints because UpdateVisual reads Selected and
    // HighlightVisible.
    S().selected = s;
    S().highlight = s && showHighlight;
    if (old != s) Repaint(old);
    Repaint(s);
}

std::vector<Selectable*> Candidates() {
    UISystem::Get().Refresh();
    std::vector<Selectable*> out;
    for (Selectable* s : Selectable::All())
        if (Usable(s)) out.push_back(s);
    return out;
}

Selectable* FindNext(const Selectable* from, int dx, int dy) {
    const UINode* fn = from ? UISystem::Get().NodeOf(from->gameObject()) : nullptr;
    if (!fn) return nullptr;
    // Screen y grows downwards; directions are given with y up.
    Vec2 dir = Vec2{static_cast<float>(dx), static_cast<float>(-dy)}.Normalized();
    Vec2 c0 = fn->ScreenCenter();
    Selectable* best = nullptr;
    float bestScore = 0;
    for (Selectable* s : Candidates()) {
        if (s == from) continue;
        const UINode* n = UISystem::Get().NodeOf(s->gameObject());
        Vec2 d = n->ScreenCenter() - c0;
        float along = Vec2::Dot(dir, d);
        // Drops controls behind, exactly sideways, or at the same centre.
        if (along <= 1e-3f) continue;
        // Favour controls straight ahead: closeness along the direction over distance.
        float score = along / std::max(d.SqrLength(), 1e-6f);
        // One control 150 pixels straight ahead scores 150 / 22500 = 0.0067; another 100 ahead and
        // 100 aside scores 100 / 20000 = 0.005, so the straight one wins though it is farther. On
        // a tie the one enabled earlier stays.
        if (score > bestScore) {
            bestScore = score;
            best = s;
        }
    }
    return best;
}

bool Move(int dx, int dy) {
    Selectable* cur = S().selected.get();
    if (cur && Usable(cur)) {
        // The control sees the arrow only while the highlight shows, so a slider focused by the
        // pointer does not change on the first arrow.
        if (S().highlight && cur->Move(dx, dy)) return true;
        if (!S().highlight) {
            // The first arrow after pointer use only shows where the focus is.
            SetSelected(cur, true);
            return true;
        }
        if (Selectable* next = FindNext(cur, dx, dy)) {
            SetSelected(next, true);
            return true;
        }
        return false;
    }
    // With no usable focus, navigation starts at the control nearest the screen centre.
    auto all = Candidates();
    if (all.empty()) return false;
    Vec2 centre = UI::ScreenSize() * 0.5f;
    Selectable* best = nullptr;
    float bestDist = 0;
    for (Selectable* s : all) {
        float d = (UISystem::Get().NodeOf(s->gameObject())->ScreenCenter() - centre).SqrLength();
        if (!best || d < bestDist) {
            best = s;
            bestDist = d;
        }
    }
    SetSelected(best, true);
    return true;
}

bool Submit() {
    // Only a focus shown by keyboard or controller: a pointer-selected control is not
    // clicked again by Space, which is also the game's action key.
    Selectable* cur = S().selected.get();
    if (!cur || !S().highlight || !Usable(cur) || !cur->Clickable()) return false;
    cur->Submit();
    return true;
}

void RegisterBackButton(Button* b) {
    if (!b) return;
    // Removing it first avoids a duplicate and moves the button to the end, where it takes
    // precedence.
    UnregisterBackButton(b);
    S().backButtons.emplace_back(b);
}

void UnregisterBackButton(Button* b) { Unregister(S().backButtons, b); }

bool Back() {
    Button* b = TopClickable(S().backButtons);
    if (!b) return false;
    // Set before Press, so listeners of the button already see this frame's back as handled.
    S().backFrame = Time::frameCount();
    b->Press();
    return true;
}

void RegisterDefaultButton(Button* b) {
    if (!b) return;
    UnregisterDefaultButton(b);
    S().defaultButtons.emplace_back(b);
    // Focused without highlight: the first arrow then reveals this button instead of moving away
    // from it.
    SetSelected(b, false);
}

void UnregisterDefaultButton(Button* b) { Unregister(S().defaultButtons, b); }

bool SubmitDefault() {
    Button* b = TopClickable(S().defaultButtons);
    if (!b) return false;
    SetSelected(b, false);
    b->Press();
    return true;
}

void RegisterShortcut(KeyShortcut* s) {
    if (!s) return;
    UnregisterShortcut(s);
    S().shortcuts.emplace_back(s);
}

void UnregisterShortcut(KeyShortcut* s) {
    std::erase_if(S().shortcuts, [s](const Ref<KeyShortcut>& r) { return !r || r.get() == s; });
}

// The flags are both input and output: an arrow used by a shortcut is cleared, so the caller does
// not also navigate with it.
void RunShortcuts(bool& up, bool& down, bool& left, bool& right) {
    auto& list = S().shortcuts;
    if (list.empty()) return;
    // The arrows come as the interface reads them; other keys straight from the input.
    auto arrow = [&](Input::Key k) -> bool* {
        switch (k) {
            case Input::Key::UpArrow:
                return &up;
            case Input::Key::DownArrow:
                return &down;
            case Input::Key::LeftArrow:
                return &left;
            case Input::Key::RightArrow:
                return &right;
            default:
                return nullptr;
        }
    };
    auto pressed = [&](Input::Key k) {
        if (k == Input::Key::Unknown) return false;
        bool* a = arrow(k);
        return a ? *a : Input::GetKeyDown(k);
    };
    struct Entry {
        Ref<Button> button;
        Input::Key key;
    };
    // Collected before pressing, because a press can enable or disable shortcuts and so change the
    // list being walked.
    std::vector<Entry> due;
    for (auto& s : list)
        if (s && pressed(Input::KeyFromName(s->key)))
            due.push_back({s->GetComponent<Button>(), Input::KeyFromName(s->key)});
    if (due.empty()) return;
    UISystem::Get().Refresh();
    // The most recently registered button of each key that can be clicked now.
    std::vector<Input::Key> done;
    for (auto it = due.rbegin(); it != due.rend(); ++it) {
        // One press per key. If the latest button for a key cannot be clicked, the key passes to
        // the one registered before it.
        if (std::find(done.begin(), done.end(), it->key) != done.end()) continue;
        // Tested just before its press, as an earlier press in this loop may have disabled or
        // removed the button.
        if (!Clickable(it->button.get())) continue;
        done.push_back(it->key);
        if (bool* a = arrow(it->key)) *a = false;
        it->button->Press();
    }
}

bool BackHandledThisFrame() { return S().backFrame == Time::frameCount(); }

// Forgets focus and registrations without repainting the control that had the focus.
void Reset() { S() = State{}; }
}  // namespace UINavigation

void BackButton::OnEnable() { UINavigation::RegisterBackButton(GetComponent<Button>()); }
void BackButton::OnDisable() { UINavigation::UnregisterBackButton(GetComponent<Button>()); }

void DefaultButton::OnEnable() { UINavigation::RegisterDefaultButton(GetComponent<Button>()); }
void DefaultButton::OnDisable() { UINavigation::UnregisterDefaultButton(GetComponent<Button>()); }

// Registers the component rather than its button, since RunShortcuts reads the key anew each time.
void KeyShortcut::OnEnable() { UINavigation::RegisterShortcut(this); }
void KeyShortcut::OnDisable() { UINavigation::UnregisterShortcut(this); }

}  // namespace Engine
