/*
 * Creates and recycles object properties, with one free list per kind. Allocation prefers a
 * released property and constructs a new one only when the list gives none; release files it by
 * its stored kind. The lists are shared by all callers and have no locking here.
 */
#include "client/object/CsC_Property.h"

#include "client/object/CsC_AlphaProp.h"
#include "client/object/CsC_AniProp.h"
#include "client/object/CsC_AttackProp.h"
#include "client/object/CsC_EffectProp.h"
#include "client/object/CsC_FreeList.h"
#include "client/object/CsC_MoveControlProp.h"
#include "client/object/CsC_PathProp.h"

#include <array>

namespace {

std::array<CsC_FreeList<CsC_Property>, CsC_Property::KIND_COUNT>& PropertyLists()
{
    // Built on the first call, so it does not depend on the initialisation order of other globals.
    static std::array<CsC_FreeList<CsC_Property>, CsC_Property::KIND_COUNT> s_kLists;
    return s_kLists;
}

bool IsPooledKind(int32_t nKind)
{
    // Guards the array index; KIND_COUNT itself is already out of range.
    return nKind >= 0 && nKind < CsC_Property::KIND_COUNT;
}

// A new property of a kind; null until the kind's class exists in this layer.
CsC_Property* NewProperty(int32_t nKind)
{
    // A new kind needs a case here, or allocating it returns null.
    switch (nKind) {
    case CsC_Property::PATH:
        return new CsC_PathProp;
    case CsC_Property::ATTACK:
        return new CsC_AttackProp;
    case CsC_Property::ANIMATION:
        return new CsC_AniProp;
    case CsC_Property::ALPHA:
        return new CsC_AlphaProp;
    case CsC_Property::EFFECT:
        return new CsC_EffectProp;
    case CsC_Property::MOVE_CONTROL:
        return new CsC_MoveControlProp;
    default:
        return nullptr;
    }
}

} // namespace

CsC_Property* CsC_AllocProperty(int32_t nKind)
{
    if (!IsPooledKind(nKind))
        return nullptr;
    // A recycled property skips its constructor and carries whatever state it was released with.
    CsC_Property* pProperty = PropertyLists()[static_cast<size_t>(nKind)].TakeReleased();
    return pProperty != nullptr ? pProperty : NewProperty(nKind);
}

void CsC_ReleaseProperty(CsC_Property* pProperty)
{
    if (pProperty == nullptr || !IsPooledKind(pProperty->GetKind()))
        return;
    PropertyLists()[static_cast<size_t>(pProperty->GetKind())].Release(pProperty);
}

void CsC_DestroyPropertyPools()
{
    // The order of the shutdown: animation, path, alpha, attack, effect, then move-control properties.
    constexpr int32_t kOrder[] = { CsC_Property::ANIMATION, CsC_Property::PATH,   CsC_Property::ALPHA,
                                   CsC_Property::ATTACK,    CsC_Property::EFFECT, CsC_Property::MOVE_CONTROL };
    // Stops the build when a kind is added but not listed. It compares counts only, so each kind
    // must appear exactly once.
    static_assert(std::size(kOrder) == CsC_Property::KIND_COUNT);
    for (int32_t nKind : kOrder)
        PropertyLists()[static_cast<size_t>(nKind)].Destroy();
}

size_t CsC_PropertyPoolSize(int32_t nKind)
{
    return IsPooledKind(nKind) ? PropertyLists()[static_cast<size_t>(nKind)].Size() : 0;
}
