#pragma once
// Test doubles of the object layer's tests: a fake world that records what the layer asks of it and
// makes recording node holders, a settable millisecond clock, a test property that counts its calls and
// a test object that records its timer and sound calls.

#include "support/engine/EngineMemory.h"

#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_World.h"
#include "support/client/FakeClientClock.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace object_test {

// Live blocks of the engine's tracking allocator now.
using test::LiveEngineBlocks;

// The calls a recording node holder received, in order ("Clear", "SetNode", "ApplyShaders", ...).
struct HolderLog {
    std::vector<std::string> kCalls;
    int32_t Count(const std::string& kName) const;
};

class RecordingNodeHolder : public CsC_NodeHolder {
public:
    explicit RecordingNodeHolder(std::shared_ptr<HolderLog> pLog) : m_pLog(std::move(pLog)) {}
    void Clear() override { Note("Clear"); m_spRoot = nullptr; }
    void Render() override { Note("Render"); }
    void SetNode(NiNode* pRoot, uint32_t, bool bActor) override { Note(bActor ? "SetNodeActor" : "SetNode"); m_spRoot = pRoot; }
    void ApplyShaders() override { Note("ApplyShaders"); }
    void ApplyOptionFlags(NiNode*, uint32_t, float) override { Note("ApplyOptionFlags"); }
    void Recollect(uint32_t) override { Note("Recollect"); }
    void RecordEntryFlags() override { Note("RecordEntryFlags"); }
    void SetNamedShaders(const char*, const char*) override { Note("SetNamedShaders"); }
    void RenderMasked(uint32_t) override { Note("RenderMasked"); }
    NiNode* GetRoot() const override { return m_spRoot; }
    int32_t GetEntryCount() const override { return 0; }
    CsC_GeomEntry* GetEntry(int32_t) const override { return nullptr; }

private:
    void Note(const char* szName) { m_pLog->kCalls.emplace_back(szName); }
    std::shared_ptr<HolderLog> m_pLog;
    NiPointer<NiNode> m_spRoot;
};

// Installed for its lifetime; every holder it makes records into `pLog`.
class FakeWorld : public CsC_World {
public:
    FakeWorld();
    ~FakeWorld() override;
    float GetHeight(float fX, float fY) override { return fX * 0.5f + fY; }
    bool IsVisible(NiAVObject*) override { ++nVisibleTests; return bVisible; }
    std::unique_ptr<CsC_NodeHolder> CreateNodeHolder() override { return std::make_unique<RecordingNodeHolder>(pLog); }

    std::shared_ptr<HolderLog> pLog = std::make_shared<HolderLog>();
    bool bVisible = true;
    int32_t nVisibleTests = 0;

private:
    CsC_World* m_pPrevious;
};

// The client's millisecond clock, set by the test while an instance lives.
class ScopedTestClock {
public:
    ScopedTestClock();
    ~ScopedTestClock();
    void Set(uint32_t dwNow);
    void Advance(uint32_t dwMs) { Set(Now() + dwMs); }
    static uint32_t Now();  // the client clock's reading

private:
    test::FakeClientClock m_kClock;
};

// A property of a kind no pool knows (9): counts its calls.
class TestProperty : public CsC_Property {
public:
    explicit TestProperty(int32_t nKind = 9) : CsC_Property(nKind) {}
    void Reset() override { ++nReset; }
    void OnLoaded() override { ++nOnLoaded; }
    void Update(float) override { ++nUpdate; }
    void FreeResource() override { ++nFreeResource; }
    int32_t nReset = 0, nOnLoaded = 0, nUpdate = 0, nFreeResource = 0;
    int32_t nMark = 0;
};

// An object that records its timer calls and its static sounds, with a settable sound folder.
class TestObject : public CsC_AvObject {
public:
    struct TimerCall { int32_t nArg1, nArg2; };
    int32_t OnControlTimer(int32_t nArg1, int32_t nArg2) override
    {
        kTimerCalls.push_back({ nArg1, nArg2 });
        return CsC_AvObject::OnControlTimer(nArg1, nArg2);
    }
    const char* GetSoundDir() override { return kSoundDir.empty() ? nullptr : kSoundDir.c_str(); }
    void* PlayStaticSound(const char* szFile) override
    {
        kSounds.emplace_back(szFile);
        return this;
    }
    void SetAnimation(int32_t nAniID, float) override { kAnimations.push_back(nAniID); }
    using CsC_AvObject::m_nLoadState;

    std::vector<TimerCall> kTimerCalls;
    std::vector<std::string> kSounds;
    std::vector<int32_t> kAnimations;
    std::string kSoundDir;
};

} // namespace object_test
