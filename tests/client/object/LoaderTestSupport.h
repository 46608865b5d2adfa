#pragma once
// Scene files for the cache and loader tests, written into a fresh folder that is the current directory
// while the object lives: model NIFs, KF clips and KFM actors made by the animation tests' writers, and
// the dummies "Data\Dummy\dummy.nif" / "dummy.kfm" on request. File opens are counted through the
// engine's file factory.

#include "support/TempDir.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace object_test {

class SceneFolder {
public:
    SceneFolder();
    ~SceneFolder();

    // "<name>": the animated test model.
    void WriteModel(const std::string& kName);
    // "<name>": a file whose first top object is a material property, not a node.
    void WriteNonNode(const std::string& kName);
    // "<name>" (a KFM) with "actor_model.nif" and "actor_moves.kf": sequence 901101 looping 0..1 s
    // ("Run"), 901301 clamped 0..2 s ("Walk") and 901505 clamped 0..0.5 s ("Bite"), all with text keys;
    // each further id plays the looping "Run" too.
    void WriteActor(const std::string& kName, const std::vector<int32_t>& kMoreLoopIds = {});
    void WriteDummyNif() { WriteModel("Data\\Dummy\\dummy.nif"); }
    void WriteDummyKfm() { WriteActor("Data\\Dummy\\dummy.kfm"); }

    // Opens of a path (as the engine was asked for it) since the folder was made.
    int32_t Opens(const std::string& kPath) const;

private:
    test::TempDir m_kDir;
    test::ScopedCurrentDirectory m_kCwd;
};

// Polls a condition of the loader's threads' work (with the main thread's part in `kStep`) until it
// holds; false after a generous bound, so a broken loader fails the test instead of hanging it.
bool WaitFor(const std::function<bool()>& kCondition, const std::function<void()>& kStep = {});

// One timed event of a model-table group (scale percent 100, no offset).
struct EventSpec {
    float fTime;
    int32_t nType;
    int32_t nValue;
    uint32_t dwFlags;
    std::string kText = "snd.wav";
};

// The events and shader keys of one animation of the model.
struct GroupSpec {
    int32_t nAniID;
    int32_t nRepeat;
    std::vector<EventSpec> kEvents;
    std::vector<std::pair<std::string, int32_t>> kShaders;
};

// "Data\Model.dat" bytes with one model ("Data\<id>.kfm", scale, height and size 1) and its groups.
std::vector<uint8_t> ModelDatFile(uint32_t nModel, const std::vector<GroupSpec>& kGroups);

} // namespace object_test
