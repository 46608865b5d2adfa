#pragma once
// A character whose body is put together from costume parts: a body model (a KFM actor) with up to
// thirteen part models attached as children of its scene root, part index i as child i + 2. The object
// decides which file each part uses (the worn item's model, the part's default file or nothing), asks
// the loader for the parts, receives the loaded parts on its own queue and attaches them on the main
// thread, rebinding each part's skin to the body's bones of the same names.
//
// Part indexes: 0 head, 1 upper body, 2 hands, 3 lower body, 4 shoes, 5 costume (a whole-body part that
// replaces 0 to 4), 6 the accessory of a full request, 7 to 9 accessories single changes ignore, 10 a
// second whole-body item, 11 stored only, 12 the clock.
//
// Parts follow the body: every request carries the model id it was made for, and a result that arrives
// for an older model is dropped with its cache reference. A part request waits in the loader until the
// body result was taken, so parts always meet the body they were asked for.
//
// Threads: the loader thread calls AddLoadedParts / AddLoadedPart; the main thread empties the queue
// (ApplyLoadedParts, from Update); the delete thread may drop what is queued (ApplyPendingLoads). All
// three hold m_csPart while they touch the queue.
//
// Files: CsC_PartObject.cpp (life cycle, the queue, attaching), CsC_PartObject_request.cpp (file names
// and the part requests).

#include "client/object/CsC_AvObject.h"
#include "client/object/sTCUnit.h"

#include "base/CThreadSafeQueue.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>

struct sLOAD_PART;
struct sREF_BLOCK;

class CsC_PartObject : public CsC_AvObject
{
public:
    static const CsC_ClassRTTI ms_kRTTI;

    static constexpr int32_t kPartCount = 13;    // attachable indexes 0 to 12
    static constexpr int32_t kPartInfoCount = 12; // stored entries 0 to 11
    static constexpr int32_t kBodyPartCount = 5;  // indexes 0 to 4
    static constexpr int32_t kFirstChild = 2;     // part index i is child i + 2 of the model root
    static constexpr size_t kFileNameChars = 32;

    enum ePART_INDEX : int32_t {
        PART_HEAD = 0,
        PART_UP = 1,
        PART_HAND = 2,
        PART_DOWN = 3,
        PART_SHOES = 4,
        PART_COSTUME = 5,
        PART_ACCESSORY = 6,
        PART_BODY_ITEM = 10,
        PART_STORED = 11,
        PART_CLOCK = 12,
    };
    // The mode of a part request; MODE_EXTRA is added when the request carries the extra part.
    enum ePART_MODE : uint32_t {
        MODE_BODY = 1,       // the five body parts (or one of them)
        MODE_COSTUME = 2,    // the costume
        MODE_BODY_AGAIN = 4, // the five body parts after the costume came off
        MODE_EXTRA = 0x100,
    };

    // A stored part entry: the item (0 none) and its extra value (-1 none; the end time of a timed item).
    struct sPART_INFO
    {
        uint32_t nItemID = 0;
        int32_t nExtra = -1;
    };
    // A part entry as the operations take it.
    struct sPART_ENTRY
    {
        uint32_t nItemID = 0;
        int32_t nPartIndex = 0;
        int32_t nExtra = -1;
    };
    // The twelve entries of a full set, the entry of index i at position i.
    using PartSet = std::array<sPART_ENTRY, kPartInfoCount>;

    CsC_PartObject();
    ~CsC_PartObject() override;

    // --- overrides ---
    int32_t GetClassID() const override;
    const CsC_ClassRTTI* GetClassRTTI() const override;
    void ResetObject() override;
    void ApplyPendingLoads() override;
    void Init(uint32_t nIDX, uint32_t nModelID, float fX, float fY, float fZ, float fHeading,
              const sCREATE_INFO* pCreate) override;
    void Update(float fDeltaTime, int32_t nUnused = 0) override;
    bool IsPartsReady() override { return m_bPartsReady != 0; }

    // --- slots 78 to 84 ---
    // Loader thread: queues the results, then one end marker.
    virtual void AddLoadedParts(std::deque<sLOAD_PART*>& kResults);            // 78
    virtual void AddLoadedPart(sLOAD_PART* pResult);                          // 79
    virtual void SetPart(const sPART_ENTRY& kEntry);                          // 80
    // The file of a part (32 characters with the terminator); true when a name was written or nothing
    // is needed (indexes 10 and 11).
    virtual bool GetPartFileName(char* szOut, const sPART_ENTRY& kEntry);     // 81
    virtual void SetParts(const PartSet& kParts, bool bReloadModel);           // 82
    virtual void RemovePart(int32_t nIndex);                                  // 83
    virtual void ChangeModelWithParts(uint32_t nModelID);                      // 84

    // The folder of the model file (".\" when the path has none): part files live in it.
    const char* GetModelDir() const { return m_szModelDir; }
    const sPART_INFO& GetPartInfo(int32_t nIndex) const { return m_PartInfo[nIndex]; }
    sREF_BLOCK* GetPartRes(int32_t nIndex) const { return m_PartRes[nIndex]; }
    size_t GetQueuedPartCount() { return m_LoadedParts.Size(); }

protected:
    // Hands a request to the loader (g_pCsCLoadMng); without a loader the request goes back to its list.
    virtual void QueueRequest(sTCUnit* pUnit);

    // Main thread: attaches or drops what the loader queued.
    void ApplyLoadedParts();
    void AttachPart(NiNode* pPart, int32_t nIndex);

    uint8_t m_bPartsReady = 0;
    std::mutex m_csPart;
    char m_szModelDir[160] = {};
    sREF_BLOCK* m_PartRes[kPartCount] = {};
    sPART_INFO m_PartInfo[kPartInfoCount];
    CThreadSafeQueue<sLOAD_PART*> m_LoadedParts;

private:
    void SetModelDir(uint32_t nModelID);
    void ReleasePartRes(int32_t nIndex);
    void DetachChild(NiNode* pRoot, int32_t nIndex); // detaches part index nIndex and releases it
    // Moves the pick node, when it sits in a part slot of the root, to the slot after the last part.
    void MovePickNodeOutOfPartSlots(NiNode* pRoot);
    // Drops a result: its part root, its cache reference, its record.
    static void DiscardResult(sLOAD_PART* pResult);

    // --- requests (CsC_PartObject_request.cpp) ---
    sTCUnitPart* AllocPartUnit(int32_t nKind, uint32_t dwMode, int32_t nPartIndex);
    void PushPartUnit(sTCUnit* pUnit);
    void QueueBodyModel();
    // Whether the model may wear the item; true for an item the table lacks (nothing forbids it).
    bool MayWear(uint32_t nItemID) const;
    bool HasItemRecord(uint32_t nItemID) const;
    // Fills a request entry with an item and its file; an item the model may not wear gives way to
    // the index's default part.
    void FillWearable(sTCUnitPart::sPART& kPart, const sPART_ENTRY& kEntry);
    void FillDefault(sTCUnitPart::sPART& kPart, int32_t nIndex);
    bool CostumeFileExists(const char* szName) const;
};
