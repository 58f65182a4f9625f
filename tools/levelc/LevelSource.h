#pragma once
// The level source format and its compiler. A level is written as a list of pieces
// placed at beats of its track; the compiler turns beats into world x with the track's
// tempo and the level's running speed, and writes the map template that nests the
// block templates.
#include <map>
#include <string>
#include <vector>

namespace LevelC {

// A problem in an input file, with its line (0 when the whole file is concerned).
struct Diagnostic {
    std::string file;
    int line = 0;
    std::string message;
    std::string Text() const;
};

// Portal: a portal with no options of its own (gravity, size, mirror, dual); ModePortal:
// a vehicle-mode portal with its corridor; Teleport: a teleport entrance or exit with
// its group; MoveTrigger, EffectTrigger, TransitionTrigger, CameraTrigger, Rotate: the
// trigger pieces
// (Triggers.h); Item: a jump pad or ring; Speed: a speed changer; Pointer: a pointer
// with its angle; CoinSlot: a secret coin (a plain marker when it has no template).
enum class PieceKind {
    Object,
    ColorTrigger,
    CoinSlot,
    Portal,
    ModePortal,
    Teleport,
    MoveTrigger,
    EffectTrigger,
    TransitionTrigger,
    CameraTrigger,
    Rotate,
    Item,
    Speed,
    Pointer
};

// One name a level source may use, and the template it places.
struct Piece {
    std::string name;
    std::string templatePath;  // "Blocks/Spike"; empty for coin slots
    PieceKind kind = PieceKind::Object;
    float width = 1, height = 1;  // the cell the piece fills; its template is centred in it
    bool solid = false;  // its template is ground or wall with a collider that is no trigger
    int mode = -1;       // ModePortal: the vehicle mode its template switches to
    bool teleportEntry = false;  // Teleport: an entrance (else an exit)
    float runSpeed = 0;          // Speed: the running speed it sets
    float triggerLeft = 0;       // Speed: its trigger's left edge from the cell's centre
    int line = 0;
};

struct PieceTable {
    std::map<std::string, Piece> pieces;
    const Piece* Find(const std::string& name) const;
};

// Reads "name template [w=..] [h=..] [kind=object|color|coin]" lines. Every template must
// exist under templateRoot as "<path>.json" and be a JSON object.
bool LoadPieces(const std::string& text, const std::string& file, const std::string& templateRoot,
                PieceTable& out, std::vector<Diagnostic>& diags);

struct Tempo {
    float bpm = 120, firstBeat = 0, duration = 0;
};

// The beat grid of a track, by title, from the tempo file of the music build.
bool FindTempo(const std::string& text, const std::string& title, Tempo& out, std::string* error);

struct Placement {
    std::string templatePath;     // empty: a plain marker object
    std::string name;             // object name override, or ""
    float x = 0, y = 0;           // centre in world units
    float rotation = 0;           // degrees about z
    std::string componentsJson;   // "[...]" of component overrides, or ""
    float width = 0, height = 0;  // the piece's cell
    bool solid = false;
    int line = 0;
};

// A teleport entrance or exit of a level, for the check that every entrance has an exit.
struct TeleportMark {
    int group = 0;
    bool entry = false;
    int line = 0;
};

struct Level {
    int id = 0;
    std::string title;
    float speed = 10.4f;    // world units per second
    float lag = 0.5f;       // seconds of track heard before the run starts
    float startX = 0;       // world x of the character at the start of the run
    float lengthBeats = 0;  // beat at which the map ends
    float top = 30;         // highest allowed piece top
    std::string endPiece = "end";
    int startMode = -1;  // vehicle mode the run starts in; -1: the level record's

    Tempo tempo;
    std::vector<Placement> placements;
    std::vector<TeleportMark> teleports;
    // From a speed changer on, beats are reached at its speed: at `seconds` of the track
    // the character is at x.
    struct SpeedChange {
        float beat = 0, x = 0, seconds = 0, speed = 0;
    };
    std::vector<SpeedChange> speedChanges;
    std::map<int, int> coinLines;  // secret coin number -> its source line
    float lastBeat = 0;            // the latest beat placed so far

    float BeatSeconds(float beat) const;
    // The running speed in force for a piece at this beat.
    float SpeedAt(float beat) const;
    float BeatX(float beat) const;
    float EndX() const { return BeatX(lengthBeats); }
};

// Parses and places a level source. Tempo text is the tempo file (for the "title" line).
bool CompileLevel(const std::string& text, const std::string& file, const PieceTable& pieces,
                  const std::string& tempoText, Level& out, std::vector<Diagnostic>& diags);

// Warnings, not errors: places where solid pieces, or a solid piece and the floor (y 0),
// leave a vertical gap lower than `characterHeight`, which a character cannot pass and
// dies in. One warning per pair of source lines (line 0 stands for the floor).
std::vector<Diagnostic> FindLowGaps(const Level& level, const std::string& file,
                                    float characterHeight);

// The vehicle mode of a name ("cube" 0 ... "spider" 6), or -1.
int ModeId(const std::string& name);

// The map template: {"name":"Map_<id>","children":[...]}, with a LevelStartMode component
// on the root when the source names its starting mode.
std::string MapJson(const Level& level);

}  // namespace LevelC
