#pragma once
// The animation table of one cached KFM actor: per animation id its length, whether it loops, how often
// it repeats and the timed events and shader keys the model table defines for it, so that playing an
// animation never has to ask the engine. Shared by every clone of the actor.
//
// Threads: filled by LoadFromActor on the "LoadChar" thread under the cache lock; completed once by
// AttachModelEvents on the main thread under the table's own lock (a second caller waits for the first
// to finish); read afterwards. Cleared by the cache when it frees the entry.

#include "client/object/CsC_FreeList.h"

#include "engine/system/NiMemObject.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

class NiKfmActor;

class CsC_LoadSequence : public NiMemObject
{
public:
    // One timed event of an animation (a copy of the model table's event record).
    struct sTEXTKEY_EVENT : public NiMemObject
    {
        enum eFLAG : uint32_t {
            ONCE_PER_PLAYING = 0x100000,
            ONCE_PER_PLAYER = 0x200000,
            AT_OFFSET = 0x1000,
        };
        float fTime = 0.0f;
        int32_t nType = 0;  // 1 effect, 2 sound, 3 hit, 4 special sound
        int32_t nValue = 0;
        uint32_t dwFlags = 0;
        float afOffset[3] = {};
        char szText[128] = {};
        float fScalePercent = 0.0f;
        int32_t nScaleMode = 0; // 1: use the owner's scale
        float afParam[7] = {};
    };

    // One shader key of an animation.
    struct sTEXTKEY_SHADER : public NiMemObject
    {
        char szNodeName[32] = {};
        int32_t nType = 0; // 1 outline on all geometry, 2 blur on the named node
        uint32_t adwParam[4] = {};
    };

    struct sSEQUENCE_INFO : public NiMemObject
    {
        // Returns the events and shader keys to their lists and zeroes the counters.
        void Clear();

        int32_t nAniID = 0;
        float fEndTime = 0.0f;
        int32_t nCycleType = 0; // 0 loops
        int32_t nRepeatCount = 0;
        int32_t nReserved = 0;
        int32_t nHitCount = 0;
        int32_t nHitSoundIndex = 0;
        std::vector<int32_t> kHitEvents;
        std::vector<sTEXTKEY_EVENT*> kEvents;
        std::vector<sTEXTKEY_SHADER*> kShaderKeys;
    };

    static CsC_FreeList<sSEQUENCE_INFO>& InfoFreeList();
    static CsC_FreeList<sTEXTKEY_EVENT>& EventFreeList();
    static CsC_FreeList<sTEXTKEY_SHADER>& ShaderFreeList();
    // Destroys what the three lists hold, shader keys first, then events, then infos (shutdown).
    static void DestroyPools();

    CsC_LoadSequence() = default;
    ~CsC_LoadSequence(); // Clear
    CsC_LoadSequence(const CsC_LoadSequence&) = delete;
    CsC_LoadSequence& operator=(const CsC_LoadSequence&) = delete;

    // One info per sequence the actor has loaded; the engine sequences' own text keys are dropped
    // (the model table's events stand in for them).
    void LoadFromActor(NiKfmActor* pActor, int32_t nModelID);
    // Copies the model table's repeat counts, events and shader keys of the model into the infos, once.
    void AttachModelEvents(uint32_t nModelID);
    sSEQUENCE_INFO* GetSequenceInfo(int32_t nAniID);
    bool HasSequence(int32_t nAniID) { return GetSequenceInfo(nAniID) != nullptr; }
    void Clear();

    bool IsEventsAttached();
    int32_t GetModelID() const { return m_nModelID; }
    size_t GetCount();

private:
    std::map<int32_t, sSEQUENCE_INFO*> m_kSequences;
    int32_t m_bEventsAttached = 0;
    std::mutex m_kLock;
    int32_t m_nModelID = 0;
};
