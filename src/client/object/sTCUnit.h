#pragma once
// The load requests of the character layer. The main thread takes one from its free list (Alloc), fills
// it and pushes it to the loader; the "LoadChar" thread serves it and puts it back (Release). A request
// with only an owner (kind 0) is a delete request for the "DeleteChar" thread.
//
// Kinds: 0 delete only, 1 KFM actor, 2 NIF scene, 3 and 4 costume parts, 5 an empty part, 6 the
// start-up file-table load (no owner), 7 card parts. Kinds 3-5 are sTCUnitPart, 7 is sTCardPart.

#include "client/object/CsC_FreeList.h"

#include "engine/system/NiMemObject.h"

#include <cstddef>
#include <cstdint>

class CsC_Object;

struct sTCUnit : public NiMemObject
{
    static constexpr size_t kPathChars = 160;
    enum eKIND : int32_t {
        KIND_DELETE = 0,
        KIND_KFM = 1,
        KIND_NIF = 2,
        KIND_PART = 3,
        KIND_PART_MODE = 4,
        KIND_EMPTY_PART = 5,
        KIND_FILE_TABLE = 6,
        KIND_CARD = 7,
    };
    enum ePRIORITY : int32_t { PRIORITY_NORMAL = 0, PRIORITY_URGENT = 1 };

    virtual ~sTCUnit() = default;
    // Clears the owner and the user value (before the unit goes back to its list).
    virtual void Reset();

    // A unit of the kind's class from its free list (or new), with creation record, priority and
    // sequence model id cleared. Null for a kind above 7. Owner and path are the caller's to set.
    static sTCUnit* Alloc(int32_t nKind, uint32_t dwUserValue);
    // Resets the unit and puts it on its kind's free list.
    static void Release(sTCUnit* pUnit);
    // Destroys every unit on the three lists (shutdown).
    static void DestroyPools();
    static size_t GetPooledCount();

    // Copies a path; a path that does not fit leaves the path empty (so nothing but a dummy loads) and
    // answers false.
    bool SetPath(const char* szPath);

    uint32_t dwPropFlags = 0;  // the creation record: property flags,
    uint32_t dwLoadOption = 0; // load options
    uint32_t dwNodeOption = 0; // and node option
    CsC_Object* pOwner = nullptr;
    char szPath[kPathChars] = {};
    uint32_t dwUserValue = 0;
    uint32_t nSeqModelID = 0;
    int32_t nKind = 0;
    int32_t nPriority = 0;
};

struct sTCUnitPart : public sTCUnit
{
    struct sPART
    {
        int32_t nPartID = 0;
        char szFile[32] = {};
    };
    int32_t nPartIndex = 0;
    uint32_t dwPartMode = 0; // low byte the mode; second byte 1 when the extra part is present
    sPART aParts[5];
    sPART kExtra;
};

struct sTCardPart : public sTCUnit
{
    uint8_t bLoad = 0;
    char aszFiles[10][164] = {};
};
