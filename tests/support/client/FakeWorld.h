#pragma once
// The one fake of the object layer's CsC_World: installed for its lifetime (the world it replaced is put
// back when it goes), it answers a sloped terrain and map objects the test places (recording their
// sequences), and makes node holders that record every call into one shared log. The camera, the
// visibility and camera effects are FakeCameraView's.

#include "client/object/CsC_NodeHolder.h"
#include "client/object/CsC_World.h"

#include "engine/main/scene/NiNode.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace test {

// The calls the recording node holders received, in order ("Clear", "SetNode", "ApplyShaders", ...).
struct HolderLog {
    std::vector<std::string> kCalls;
    int32_t Count(const std::string& kName) const
    {
        return static_cast<int32_t>(std::count(kCalls.begin(), kCalls.end(), kName));
    }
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
    FakeWorld() : m_pPrevious(CsC_SetWorld(this)) {}
    ~FakeWorld() override { CsC_SetWorld(m_pPrevious); }
    FakeWorld(const FakeWorld&) = delete;
    FakeWorld& operator=(const FakeWorld&) = delete;

    float GetHeight(float fX, float fY) override { return fX * 0.5f + fY; }
    uint32_t GetMapID() override { return nMapID; }
    bool GetTerrainBounds(sTERRAIN_BOUNDS& kBounds) override
    {
        kBounds = kTerrain;
        return bTerrain;
    }
    std::unique_ptr<CsC_NodeHolder> CreateNodeHolder() override { return std::make_unique<RecordingNodeHolder>(pLog); }
    bool GetMapObjectPlacement(int32_t nObjectID, float& fX, float& fY, float& fSize) override
    {
        const auto it = kMapObjects.find(nObjectID);
        if (it == kMapObjects.end())
            return false;
        fX = it->second[0];
        fY = it->second[1];
        fSize = it->second[2];
        return true;
    }
    void SetMapObjectAnimation(int32_t nObjectID, int32_t nSequence) override
    {
        kObjectAnimations.emplace_back(nObjectID, nSequence);
    }

    std::shared_ptr<HolderLog> pLog = std::make_shared<HolderLog>();
    uint32_t nMapID = 0; // no map loaded
    bool bTerrain = false; // no terrain loaded
    sTERRAIN_BOUNDS kTerrain;
    std::map<int32_t, std::array<float, 3>> kMapObjects; // id -> x, y, size
    std::vector<std::pair<int32_t, int32_t>> kObjectAnimations; // object id, sequence

private:
    CsC_World* m_pPrevious;
};

} // namespace test
