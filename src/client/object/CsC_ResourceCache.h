#pragma once
// The scene files of the character layer, each read once: every loaded NIF scene, KFM actor and costume
// part is kept under its exact path (letter case counts), and each requester gets its own clone in a
// result record together with a reference on the entry. Entries nobody references are evicted by the
// "RefCheck" pass five minutes after their last release; a later request reads the file again. The
// cache also holds the current map's fog and lights, which new clones receive (the lights through the
// owner's main-thread apply step).
//
// Threads: loads run on "LoadChar", eviction on "RefCheck", SetMapLights / ClearMapLights on the main
// thread; each takes the cache lock for its whole run. Lock order: the loader's work lock, the cache
// lock, a reference block's lock.
//
// A KFM that fails with its dummy too is reported in a "CsMessage" box, but never under the cache lock:
// the failure is queued and the loader shows it once it let go of its locks (ShowPendingFailures). Each
// path is shown once; later failures of it are only logged.

#include "client/object/sLOAD_RESULT.h"

#include "engine/main/scene/NiLight.h"
#include "engine/main/object/NiPointer.h"
#include "engine/main/scene/NiProperty.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class CsC_LoadSequence;
class NiAVObject;
class NiKfmActor;
class NiNode;
class NiObject;

class CsC_ResourceCache
{
public:
    static constexpr uint32_t kEvictAfterMs = 300000;
    static constexpr const char* kDummyNif = "Data\\Dummy\\dummy.nif";
    static constexpr const char* kDummyKfm = "Data\\Dummy\\dummy.kfm";
    static constexpr const char* kWireFrameName = "CS_ABVWire";
    static constexpr size_t kMaxPath = 160;

    // Load options of a request (its creation record's second word) and property flags (the first).
    enum eLOAD_OPTION : uint32_t { LO_FOG = 0x1, LO_WIREFRAME = 0x10, LO_MAP_LIGHTS = 0x100 };
    enum ePROP_FLAG : uint32_t { PF_NO_TIME_CONTROLLERS = 0x2 };

    // The creation record's words the cache reads.
    struct sCREATE
    {
        uint32_t dwPropFlags = 0;
        uint32_t dwLoadOption = 0;
        uint32_t dwNodeOption = 0;
    };

    CsC_ResourceCache() = default;
    ~CsC_ResourceCache(); // Clear
    CsC_ResourceCache(const CsC_ResourceCache&) = delete;
    CsC_ResourceCache& operator=(const CsC_ResourceCache&) = delete;

    // Makes the three maps (the loader's set-up); loads before it find nothing to keep and fail.
    void CreateMaps();

    // Fill `pResult` from the entry of `szPath`, loading it first when absent. The result stays
    // untouched when neither the file nor the dummy loads. "LoadChar" only.
    void LoadNif(sLOAD_NIF* pResult, const char* szPath, const sCREATE& kCreate);
    void LoadKfm(sLOAD_KFM* pResult, const char* szPath, const sCREATE& kCreate);
    void LoadPart(sLOAD_PART* pResult, const char* szPath);

    // Evicts every entry unreferenced for more than kEvictAfterMs before dwNow (parts, NIFs, KFMs).
    void RefCheck(uint32_t dwNow);
    // Forgets fog and lights and frees every entry and the maps. A reference block still held by an
    // object is detached and frees itself on its last release.
    void Clear();

    // The current map's lights and fog, in place of those of the map before (one step under the lock).
    void SetMapLights();
    // No map: no lights, no fog.
    void ClearMapLights();

    // Shows the queued KFM failure boxes (no lock of the cache may be held by the caller).
    void ShowPendingFailures();
    bool HasPendingFailures();

    // --- inspection (tests) ---
    size_t GetNifCount();
    size_t GetKfmCount();
    size_t GetPartCount();
    sREF_BLOCK* FindNifBlock(const std::string& kPath);
    sREF_BLOCK* FindKfmBlock(const std::string& kPath);
    sREF_BLOCK* FindPartBlock(const std::string& kPath);
    size_t GetMapLightCount();

private:
    // What a cache entry keeps: the loaded root (or actor with its sequence table), the model
    // option flags and the reference block.
    struct sENTRY : public NiMemObject
    {
        NiPointer<NiObject> spRoot;
        NiPointer<NiKfmActor> spActor;
        CsC_LoadSequence* pSequences = nullptr;
        uint32_t dwModelOption = 0;
        sREF_BLOCK* pRefBlock = nullptr;
    };
    using EntryMap = std::map<std::string, sENTRY*>;

    sENTRY* MakeEntry(NiObject* pRoot, NiAVObject* pSceneRoot);
    // Copies the entry's values into the result and prepares the clone; false when nothing was made.
    NiNode* PrepareClone(NiAVObject* pClone, sLOAD_RESULT& kResult, const sENTRY& kEntry, const sCREATE* pCreate);
    // The clone's pick node (the wire frame of its collision box) when the load asks for one, else null.
    static NiAVObject* FindPickNode(NiNode* pClone, const sCREATE& kCreate);
    static void FreeEntry(sENTRY* pEntry);
    static void EvictMap(EntryMap* pMap, uint32_t dwNow);
    static void ClearMap(EntryMap*& pMap);
    static size_t CountOf(const EntryMap* pMap);
    static sREF_BLOCK* FindBlock(const EntryMap* pMap, const std::string& kPath);

    std::mutex m_kLock;
    NiPointer<NiProperty> m_spMapFog;
    std::vector<NiPointer<NiLight>> m_kMapLights;
    EntryMap* m_pPartMap = nullptr;
    EntryMap* m_pNifMap = nullptr;
    EntryMap* m_pKfmMap = nullptr;

    std::mutex m_kFailureLock; // alone, never with another lock
    std::vector<std::string> m_kPendingFailures;
    std::set<std::string> m_kShownFailures;
};

// Reads the "UserPropBuffer" string extra data of a node and its descendants: the tokens (split at ","
// and line ends, at most 63 characters) "default" and "alphatex" set the render flags 0x1000 and 0x2000
// on the node and everything under it (through the world engine).
void CsC_ScanUserProps(NiAVObject* pObject);
