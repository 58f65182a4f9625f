#pragma once
// The trigger pieces of the level compiler: move triggers with the objects they move,
// effect, transition and camera triggers with their values, and spinning objects.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "LevelSource.h"

namespace LevelC {

// The kind of a "kind=" word of the piece list, for the trigger kinds.
bool TriggerKindNamed(const std::string& word, PieceKind& kind);
bool IsTriggerKind(PieceKind kind);
// The options a trigger piece of this kind takes besides dx and y.
bool TriggerTakesOption(PieceKind kind, const std::string& key);

// Completes an effect, transition, camera or rotate placement from its value and options;
// `x` is the world x of its line (a camera pin's place is given from there).
// Returns false after reporting through `fail`.
bool PlaceTrigger(const Piece& piece, const std::map<std::string, std::string>& options,
                  const std::vector<std::string>& positional, float x, Placement& placement,
                  const std::function<void(const std::string&)>& fail);

// Move triggers of one level source. A `move` line moves the objects placed by the next
// n piece lines of kind object (n=1 unless given); each of those objects gets its own
// trigger at the move line's place, linked to it by name.
class MoveTriggers {
public:
    // Reads a move line's options; false after reporting through `fail`.
    bool Open(const std::map<std::string, std::string>& options, const Placement& trigger,
              const std::function<void(const std::string&)>& fail);
    // Where the move line just opened puts its triggers (the centre of its cell).
    void Place(float x, float y);
    // The objects placements[from..] of one object line go to the oldest open move.
    void Take(Level& level, size_t from);
    // A move whose lines never came moves nothing: an error at its line.
    void Finish(const std::string& file, std::vector<Diagnostic>& diags);

private:
    struct Open_ {
        Placement trigger;
        int axis = 0;  // 1: along x (horizontal), 0: along y
        float distance = 1, time = 1;
        int linesLeft = 1, objects = 0;
    };
    std::vector<Open_> open_;
    int next_ = 0;
};

}  // namespace LevelC
