#pragma once
// Reading one object record of a map buffer: int32 tag, int32 size (the whole record), then for a
// reference (tag 101) the object id, for a full record (any other tag) the 360-byte record, its
// obstacle tail (when n is not 0), the dark-map block (stored flags 0x10000) and the portal block
// (0x400). A record is read only within its stated size: what its counts and flags claim must fit, and
// the obstacle vertex counts must add up to m. The terrain's block readers use it for every record.

#include "client/map/CsGBObject.h"

#include <cstddef>
#include <cstdint>

namespace CsGBObjectRecord {

enum class eREAD {
    FULL,      // kInfo holds the record and its tail; nPos stands behind the tail
    REFERENCE, // nRefID holds the id
    DAMAGED,   // a record that does not fit its size: no object; nPos is at its end
    END,       // a size below 12 or past the block's end: the block ends here (logged)
};

struct sRECORD
{
    sRECORD() { CsGBObject::sINFO::Reset(kInfo); }
    ~sRECORD() { CsGBObject::sINFO::FreeTail(kInfo); }
    sRECORD(const sRECORD&) = delete;
    sRECORD& operator=(const sRECORD&) = delete;

    int32_t nTag = 0;
    size_t nStart = 0; // of the head
    size_t nEnd = 0;   // start + size
    uint32_t nRefID = 0;
    CsGBObject::sINFO kInfo;
};

// Reads the record at nPos of the block, which ends at nBlockEnd. After FULL the caller hands the
// record to the cache, lets the object read its extra blocks up to kRecord.nEnd and goes on at nEnd;
// after REFERENCE and DAMAGED nPos is already at nEnd.
eREAD Read(const char* pBuffer, size_t nBlockEnd, size_t& nPos, sRECORD& kRecord);

// The size of the dark-map block at nPos (4 + 8 uvCount + 4 + 3 texelCount); false when it does not
// fit before nEnd.
bool DarkMapBlockSize(const char* pBuffer, size_t nPos, size_t nEnd, size_t& nSize);

// After FULL: the object the cache makes of the record, with its extra blocks read up to kRecord.nEnd
// and its model registered with the sort list; null when the cache cannot make it. nPos goes to the
// record's end either way.
CsGBObject* LoadObject(const char* pBuffer, size_t& nPos, sRECORD& kRecord);

} // namespace CsGBObjectRecord
