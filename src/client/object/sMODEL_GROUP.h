#pragma once
// One group of a model record of the model table: the records of one animation (the group key), as
// "Data\Model.dat" stores them. The sequence loader attaches the events and shader records to the
// animation's sequence; the sequence player relies on the events' ascending time order.

#include "engine/system/NiMemObject.h"

#include <cstddef>
#include <cstdint>

// A sequence event record, 192 bytes as stored.
struct sMODEL_EVENT : public NiMemObject
{
    float fTime;       // seconds from the animation's start
    int32_t nType;
    int32_t nValue;
    char szText[128];  // effect or sound file name, closed on its last byte
    uint32_t dwFlags;
    float afOffset[3];
    float fScalePercent;
    uint8_t nScaleMode; // 1: use the owner's scale
    uint8_t aPad[3];
    float afParam[7];
};
static_assert(sizeof(sMODEL_EVENT) == 192);
static_assert(offsetof(sMODEL_EVENT, dwFlags) == 140);
static_assert(offsetof(sMODEL_EVENT, nScaleMode) == 160);
static_assert(offsetof(sMODEL_EVENT, afParam) == 164);

// A sequence shader record, 68 bytes as stored.
struct sMODEL_SHADER : public NiMemObject
{
    char szNodeName[32]; // closed on its last byte
    int32_t nType;
    uint32_t adwParam[4];
    uint32_t adwUnused[4];
};
static_assert(sizeof(sMODEL_SHADER) == 68);
static_assert(offsetof(sMODEL_SHADER, nType) == 32);

struct sMODEL_GROUP : public NiMemObject
{
    // The stored 16-byte group header.
    struct sHEADER
    {
        int32_t nKey;         // the animation id
        int32_t nEventCount;
        int32_t nRepeatCount; // becomes the animation's repeat count
        int32_t nShaderCount; // set to the shader list's length after loading
    };
    static_assert(sizeof(sHEADER) == 16);

    // A growable list of entry pointers (the array is malloc'ed); the first growth makes room for one
    // entry, later ones double (mode 1) or add the step (mode 0).
    template <class T> struct sLIST
    {
        int32_t nCount = 0;
        int32_t nGrowStep = 0; // 0 until the first entry arrives, then 1
        int32_t nCapacity = 0;
        int32_t nGrowMode = 1;
        T** ppArray = nullptr;

        T* operator[](int32_t i) const { return ppArray[i]; }
        // Inserts at an index from 0 to count; false (nothing changed) when memory runs out.
        bool Insert(int32_t nIndex, T* pEntry);
        bool Append(T* pEntry) { return Insert(nCount, pEntry); }
        // Deletes the entries in index order, then frees the array; a list that never grew is left
        // unchanged.
        void DeleteEntries();
    };

    sHEADER kHeader{};
    sLIST<sMODEL_EVENT> kEvents;   // ascending time; equal times keep their file order
    sLIST<sMODEL_SHADER> kShaders; // file order

    // Inserts an event behind every event of the same or an earlier time.
    bool InsertEvent(sMODEL_EVENT* pEvent);
    // Frees both lists' entries and arrays; the header, the growth modes and the record stay.
    void DeleteEntries();
};
