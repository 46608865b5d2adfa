/*
 * Sources made by the system's CreateSource carry a pointer to its list of played files, and Play
 * appends to that list, so a test can read the order of plays across sources in one place. Clones
 * inherit the pointer, so their plays land in the same list, while each source keeps its own
 * counters and status. The pointer is a plain one into the system object, so the system has to
 * outlive any source that may still play.
 */
#pragma once
// A recording audio system for tests: sources that load whenever they have a file name, play until they
// are stopped (or a test sets their status), count loads, plays and stops and keep their gain; a listener
// that keeps nothing; the system counts its shutdowns. Install it as g_AudioSystem before the sound
// manager is created, and put the real one back afterwards.

#include "engine/audio/NiAudioListener.h"
#include "engine/audio/NiAudioSource.h"
#include "engine/audio/NiAudioSystem.h"

#include <string>
#include <vector>

namespace test {

class FakeSource : public NiAudioSource {
public:
    explicit FakeSource(int type) : NiAudioSource(type) {}

    bool Load() override
    {
        ++loads;
        // Having a file name is the whole test: no file is opened, so a name that exists nowhere
        // on disk loads too. Without a name the load still counts but returns false.
        SetLoaded(GetFilename() != nullptr);
        return IsLoaded();
    }
    bool SetConeData(float, float, float) override { return true; }
    void GetConeData(float& a, float& b, float& c) override { a = b = c = 0.0f; }
    bool SetMinMaxDistance(float fMin, float fMax) override
    {
        m_fMinDistance = fMin;
        m_fMaxDistance = fMax;
        return true;
    }
    void GetMinMaxDistance(float& fMin, float& fMax) override
    {
        fMin = m_fMinDistance;
        fMax = m_fMaxDistance;
    }
    bool SetGain(float fGain) override
    {
        m_fGain = fGain;
        return true;
    }
    float GetGain() override { return m_fGain; }
    bool SetPlaybackRate(int) override { return true; }
    int GetPlaybackRate() override { return 0; }
    bool Play() override
    {
        ++plays;
        // The play is logged before the loaded state is looked at, so a source with a name that
        // was never loaded is counted and logged although Play then returns false.
        if (playLog != nullptr && GetFilename() != nullptr)
            playLog->emplace_back(GetFilename());
        status = IsLoaded() ? PLAYING : NOT_SET;
        return IsLoaded();
    }
    bool Stop() override
    {
        ++stops;
        // DONE is set even if the source never played, and each call counts, so two stops in a row
        // give stops == 2.
        status = DONE;
        return true;
    }
    void Rewind() override {}
    int GetStatus() override { return status; }
    bool SetPlayTime(float) override { return true; }
    float GetPlayTime() override { return 0.0f; }
    // Returns false and leaves the argument untouched, so a caller must not read a length from it.
    bool GetPlayLength(float&) override { return false; }
    bool SetPlayPosition(int) override { return true; }
    int GetPlayPosition() override { return 0; }
    bool SetRoomEffectLevel(float) override { return true; }
    float GetRoomEffectLevel() override { return 0.0f; }
    bool SetOcclusion(float) override { return true; }
    float GetOcclusion() override { return 0.0f; }
    bool SetObstruction(float) override { return true; }
    float GetObstruction() override { return 0.0f; }
    NiPoint3 GetPosition() override { return GetTranslate(); }
    void GetOrientation(NiPoint3& d, NiPoint3& u) override
    {
        d = GetDirection();
        u = GetUp();
    }
    NiObject* CreateClone(NiCloneContext& context) override
    {
        // The copy's own counters start at zero and its status at NOT_SET, whatever the original
        // has done.
        auto* pCopy = new FakeSource(m_iType);
        CopyMembers(pCopy, context);
        pCopy->template_ = this;
        pCopy->playLog = playLog;
        return pCopy;
    }

    int loads = 0;
    int plays = 0;
    int stops = 0;
    int status = NOT_SET;
    // The source this one was cloned from, null when it was not cloned; it does not keep that
    // source alive.
    const FakeSource* template_ = nullptr;
    std::vector<std::string>* playLog = nullptr; // the system's record of plays, when it made the source
};

class FakeListener : public NiAudioListener {
public:
    void SetDirection(const NiPoint3&) override {}
    void SetUp(const NiPoint3&) override {}
    void Update() override {}
    NiPoint3 GetPosition() override { return GetTranslate(); }
    NiPoint3 GetVelocity() override { return NiPoint3(0.0f, 0.0f, 0.0f); }
    void GetOrientation(NiPoint3& d, NiPoint3& u) override
    {
        d = GetDirection();
        u = GetUp();
    }
};

class FakeAudioSystem : public NiAudioSystem {
public:
    FakeAudioSystem() { m_spListener = new FakeListener(); }
    bool Startup(const char* szFolder) override
    {
        // The folder is recorded even when startResult is false; szFolder must not be null, as a
        // std::string is assigned from it.
        redistFolder = szFolder;
        return startResult;
    }
    void Shutdown() override
    {
        ++shutdowns;
        NiAudioSystem::Shutdown();
    }
    NiAudioSource* CreateSource(int type) override
    {
        auto* pSource = new FakeSource(type);
        pSource->playLog = &played;
        return pSource;
    }
    void* GetProviderData() override { return nullptr; }
    bool SetProviderData(void*) override { return false; }
    bool HasProvider() override { return false; }
    const char* GetLastError() override { return ""; }
    bool HasRoomType() override { return false; }
    bool SetRoomType(int) override { return false; }
    int GetRoomType() override { return -1; }

    bool startResult = true;
    std::string redistFolder;
    int shutdowns = 0;
    std::vector<std::string> played; // the file of every source played, in order
};

} // namespace test
