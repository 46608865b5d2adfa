#pragma once
// The read-only view of the partner archive content (content id 39) for code that stands below the
// windows: the player data manager holds one. The content implements IPelkoArchiveQuery.

#include "client/shell/contents/TContentsAdapter.h"
#include "client/shell/contents/eContentsID.h"

// What the partner archive content answers through the adapter.
class IPelkoArchiveQuery
{
public:
    virtual int GetOpenedSlotCount() const = 0; // storage slots the player has opened
    // The base creature id of the partner in the storage index; 0 for an empty index.
    virtual int GetArchivePelkoBaseID(int nIndex) const = 0;

protected:
    ~IPelkoArchiveQuery() = default;
};

class AdaptPelkoArchiveSystem : public TContentsAdapter<IPelkoArchiveQuery, CONTENTS_PELKO_ARCHIVE>
{
public:
    int GetOpenedSlotCount() const; // 0 while unbound
    int GetArchivePelkoBaseID(int nIndex) const; // 0 while unbound
};
