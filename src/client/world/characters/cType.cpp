/*
 * Masks and shifts the fields of the 32-bit object key and hands out local slot indexes from
 * per-class counters.
 */
#include "client/world/characters/cType.h"

namespace {

constexpr uint32_t kUIDMask = 0x7FFFu;

// One counter per class value, for the whole run.
uint32_t s_auLocalCounters[cType::CLASS_COUNT];

} // namespace

cType& cType::operator=(uint32_t uKey)
{
    m_uKey = uKey;
    return *this;
}

void cType::Set(uint32_t uIDX, uint32_t uClass)
{
    // With index 5, class 2 and a stored type id of 3 the key becomes 0x18000 | 0x2005 = 0x1A005.
    m_uKey = (m_uKey & ~kUIDMask) | (uIDX & 0xFFFu) | ((uClass & 7u) << 12);
}

void cType::SetUID(uint32_t uUID)
{
    m_uKey = (m_uKey & ~kUIDMask) | (uUID & kUIDMask);
}

void cType::SetTypeID(uint32_t uTypeID)
{
    m_uKey = (m_uKey & kUIDMask) | (uTypeID << 15);
}

uint32_t cType::NewLocalIDX(uint32_t uClass)
{
    uint32_t& uCounter = s_auLocalCounters[uClass & 7u];
    ++uCounter;
    return uCounter & 0xFFFu;
}
