#pragma once
// What the loader hands an object: the reference block of a resource-cache entry and the three result
// records (a NIF model, a KFM actor, a costume part). Every handed-out clone holds one reference on its
// entry's block; the object that took the record releases it when it resets or changes model, and the
// release that brings the count from 1 to 0 stamps the block so the eviction pass can drop the entry
// later. Records come from and go back to their own free lists; their virtual destructors drop the
// engine references they hold.

#include "client/object/CsC_FreeList.h"

#include "engine/animation/sequences/NiKfmActor.h"
#include "engine/main/scene/NiLight.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/object/NiPointer.h"
#include "engine/system/NiMemObject.h"

#include <cstdint>
#include <mutex>
#include <vector>

class CsC_LoadSequence;

// One per cache entry. Any thread: the count and the stamp change only under the block's own lock.
struct sREF_BLOCK : public NiMemObject
{
    void AddRef();
    // Lowers the count; the release that reaches 0 stamps dwLastRelease with dwNow. A release at 0
    // changes nothing (and answers false).
    bool Release(uint32_t dwNow);
    int32_t GetRefCount();
    uint32_t GetLastRelease();
    // The cache forgets a block still held at shutdown: the block then frees itself on its last
    // release. Answers true when the block was already unreferenced (the caller frees it).
    bool Detach();
    static size_t GetLiveCount(); // blocks alive now (tests: nothing leaks past the loader's end)

    sREF_BLOCK();
    ~sREF_BLOCK();

    int32_t nRefCount = 0;
    uint32_t dwLastRelease = 0;
    bool bDetached = false;
    std::mutex kLock;
};

struct sLOAD_RESULT : public NiMemObject
{
    enum eKIND : int32_t { NIF = 1, KFM = 2, PART = 3 };

    virtual ~sLOAD_RESULT() = default;
    virtual int32_t GetKind() const = 0;
    // Drops the engine references and clears every field, for the free list.
    virtual void Clear();

    uint32_t dwUserValue = 0;    // copied from the load request
    uint32_t dwModelOption = 0;  // the model's option flags (computed by the world engine)
    sREF_BLOCK* pRefBlock = nullptr;
    // The map's lights, taken under the cache lock, that the owner adds to the clone on the main
    // thread when it applies the record (the lights' node lists are walked there).
    std::vector<NiPointer<NiLight>> kMapLights;
};

struct sLOAD_NIF : public sLOAD_RESULT
{
    int32_t GetKind() const override { return NIF; }
    void Clear() override;
    static CsC_FreeList<sLOAD_NIF>& FreeList();

    NiPointer<NiNode> spRoot;
    NiAVObject* pWireFrame = nullptr; // the clone's "CS_ABVWire" node (inside spRoot), or null
};

struct sLOAD_KFM : public sLOAD_RESULT
{
    int32_t GetKind() const override { return KFM; }
    void Clear() override;
    static CsC_FreeList<sLOAD_KFM>& FreeList();

    NiPointer<NiKfmActor> spActor;
    NiAVObject* pWireFrame = nullptr;
    CsC_LoadSequence* pSequences = nullptr; // the cache entry's table, shared, not owned
    uint32_t nSeqModelID = 0;
};

struct sLOAD_PART : public sLOAD_RESULT
{
    int32_t GetKind() const override { return PART; }
    void Clear() override;
    static CsC_FreeList<sLOAD_PART>& FreeList();

    NiPointer<NiNode> spRoot;
    int32_t nPartID = 0;
    int32_t nPartSlot = 0;
    int32_t nPartMode = 0;
};

// Clears a record and puts it back on the free list of its kind.
void CsC_ReleaseLoadResult(sLOAD_RESULT* pRecord);
// Destroys every record on the part, NIF and KFM free lists, in that order (shutdown).
void CsC_DestroyLoadRecordPools();
