#pragma once
// The map portals (a map sub-table): one record per portal with its map, its trigger circle, the keys by
// which world objects and NPCs find it, and the destination position.
//
// File "MapPortal.bin": a group count; per group an int32 record count and that many sPORTAL. Each record
// goes into the portal group of its own map id (offset 8) under its portal id; a later record of an id
// replaces the earlier one. The file's groups have no key of their own.
//
// Workbook mode: sheet "portal" of the "MapPortal" workbook (version 4), columns 0 to 14 in record
// order, stored the same way.

#include "client/table/CsTableBase.h"
#include "client/table/RecordLookup.h"

#include <cstddef>
#include <cstdint>
#include <map>

class CsMapPortalMng : public CsTableBase {
public:
    // The portal kind of a portal that an NPC opens.
    static constexpr int32_t kNpcPortalKind = 1;
    // How far beyond its radius a portal's trigger circle reaches.
    static constexpr int32_t kTriggerMargin = 1000;

    struct sPORTAL {
        int32_t nPortalId;     // the key in its group
        int32_t nCol1;
        int32_t nMapId;        // the group
        int32_t nCol3;
        int32_t nCol4;
        int32_t nCol5;
        int32_t nTriggerKey;   // compared by FindPortalAt
        int32_t nCenterX;      // trigger circle
        int32_t nCenterY;
        int32_t nRadius;
        int32_t nKind;         // kNpcPortalKind: opened by an NPC
        int32_t nObjectKey;    // the map's portal object, or the first NPC key
        int32_t nNpcKey2;      // the second NPC key
        int32_t nPosX;         // destination
        int32_t nPosY;
    };

    // A portal: a slot that loading sets to 0 (not part of the file), then the record.
    struct sPORTAL_ENTRY {
        int32_t nSlot = 0;
        sPORTAL kInfo{};
    };
    // Portal id to portal.
    using PortalGroup = CsRecordMap<sPORTAL_ENTRY>;

    // The portals of a map; an empty group when the map has none.
    const PortalGroup& GetGroup(int32_t nMapId) const;
    // The portal of a map and portal id, or null.
    const sPORTAL_ENTRY* FindPortal(int32_t nMapId, int32_t nPortalId) const;
    // The first portal of the map (ascending id) with the object key, or null.
    const sPORTAL_ENTRY* FindPortalByObject(int32_t nMapId, int32_t nObjectKey) const;
    // The first NPC portal of the map (ascending id) with both NPC keys, or null.
    const sPORTAL_ENTRY* FindNpcPortal(int32_t nMapId, int32_t nFirstKey, int32_t nSecondKey) const;
    // The first portal of the group (ascending id) with the trigger key whose trigger circle (radius +
    // kTriggerMargin) holds the point strictly inside; null when none does.
    static const sPORTAL_ENTRY* FindPortalAt(const PortalGroup& kGroup, int32_t nTriggerKey, int32_t nX, int32_t nY);

    // Map id to its portals.
    const std::map<uint32_t, PortalGroup>& GetGroupMap() const { return m_mapGroup; }

    void Delete() override;

protected:
    const char* _GetFileName() const override { return "MapPortal.bin"; }
    bool _ReadFile(CsTableReader& kReader) override;
    bool _LoadExcel() override;

private:
    // Stores a new portal (slot 0) in its map's group, replacing a portal of the same id.
    void _Insert(const sPORTAL& kRecord);

    std::map<uint32_t, PortalGroup> m_mapGroup;
};

static_assert(sizeof(CsMapPortalMng::sPORTAL) == 60);
static_assert(offsetof(CsMapPortalMng::sPORTAL, nMapId) == 8);
static_assert(offsetof(CsMapPortalMng::sPORTAL, nTriggerKey) == 24);
static_assert(offsetof(CsMapPortalMng::sPORTAL, nCenterX) == 28);
static_assert(offsetof(CsMapPortalMng::sPORTAL, nRadius) == 36);
static_assert(offsetof(CsMapPortalMng::sPORTAL, nKind) == 40);
static_assert(offsetof(CsMapPortalMng::sPORTAL, nObjectKey) == 44);
static_assert(offsetof(CsMapPortalMng::sPORTAL, nNpcKey2) == 48);
static_assert(offsetof(CsMapPortalMng::sPORTAL, nPosX) == 52);
static_assert(offsetof(CsMapPortalMng::sPORTAL, nPosY) == 56);

extern CsMapPortalMng* g_pMapPortalMng;
