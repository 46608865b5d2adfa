#pragma once
// Test doubles of the object layer's tests: the shared fake world (tests/support), a settable
// millisecond clock, a test property that counts its calls and a test object that records its timer and
// sound calls.

#include "support/engine/EngineMemory.h"

#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_World.h"
#include "support/client/FakeCameraView.h"
#include "support/client/FakeClientClock.h"
#include "support/client/FakeWorld.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace object_test {

// Live blocks of the engine's tracking allocator now.
using test::LiveEngineBlocks;

using test::FakeCameraView;
using test::FakeWorld;
using test::HolderLog;
using test::RecordingNodeHolder;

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
