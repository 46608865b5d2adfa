/*
 * Sorts effects into three linked lists, ordered by effect index, and two single slots. Adding and
 * removing choose the place by the same questions, light or not and then texture type, so an
 * effect must answer them alike both times or removal looks in the wrong place. The list helpers
 * take the head pointer by reference, which lets one routine serve all three lists and change the
 * head itself.
 */
#include "engine/main/scene/NiDynamicEffectState.h"

#include "engine/main/scene/NiDynamicEffect.h"

NiDynamicEffectState::~NiDynamicEffectState()
{
    FreeList(m_pkLightList);
    FreeList(m_pkProjLightList);
    FreeList(m_pkProjShadowList);
}

NiDynamicEffectState* NiDynamicEffectState::Copy() const
{
    // The copy gets cells of its own, so adding to or removing from one state leaves the other
    // alone; the effects themselves are shared.
    auto* copy = new NiDynamicEffectState();
    copy->m_bMultiTexture = m_bMultiTexture;
    copy->m_pkLightList = CopyList(m_pkLightList);
    copy->m_pkProjLightList = CopyList(m_pkProjLightList);
    copy->m_pkProjShadowList = CopyList(m_pkProjShadowList);
    copy->m_pkEnvMap = m_pkEnvMap;
    copy->m_pkFogMap = m_pkFogMap;
    return copy;
}

void NiDynamicEffectState::AddEffect(NiDynamicEffect* effect)
{
    if (!effect) {
        return;
    }
    if (effect->IsLight()) {
        InsertSorted(m_pkLightList, effect);
        return;
    }
    switch (effect->GetTextureType()) {
    case NiDynamicEffect::PROJECTED_LIGHT:
        InsertSorted(m_pkProjLightList, effect);
        break;
    case NiDynamicEffect::PROJECTED_SHADOW:
        InsertSorted(m_pkProjShadowList, effect);
        break;
    case NiDynamicEffect::ENVIRONMENT_MAP:
        // The slot holds one effect: a later environment map replaces an earlier one.
        m_pkEnvMap = effect;
        break;
    case NiDynamicEffect::FOG_MAP:
        m_pkFogMap = effect;
        break;
    default:
        break;
    }
    m_bMultiTexture = true;
}

void NiDynamicEffectState::RemoveEffect(NiDynamicEffect* effect)
{
    if (!effect) {
        return;
    }
    if (effect->IsLight()) {
        RemoveByIndex(m_pkLightList, effect);
        return;
    }
    switch (effect->GetTextureType()) {
    case NiDynamicEffect::PROJECTED_LIGHT:
        RemoveByIndex(m_pkProjLightList, effect);
        break;
    case NiDynamicEffect::PROJECTED_SHADOW:
        RemoveByIndex(m_pkProjShadowList, effect);
        break;
    case NiDynamicEffect::ENVIRONMENT_MAP:
        if (m_pkEnvMap == effect) {
            m_pkEnvMap = nullptr;
        }
        break;
    case NiDynamicEffect::FOG_MAP:
        if (m_pkFogMap == effect) {
            m_pkFogMap = nullptr;
        }
        break;
    default:
        break;
    }
    // Recomputed, not cleared, because other texture effects may remain: taking out a projected
    // light while a fog map is set leaves the flag true.
    UpdateMultiTexture();
}

uint32_t NiDynamicEffectState::CountList(const ListItem* list)
{
    uint32_t count = 0;
    for (; list; list = list->m_pkNext) {
        ++count;
    }
    return count;
}

void NiDynamicEffectState::UpdateMultiTexture()
{
    m_bMultiTexture = m_pkProjLightList || m_pkProjShadowList || m_pkEnvMap || m_pkFogMap;
}

void NiDynamicEffectState::InsertSorted(ListItem*& list, NiDynamicEffect* effect)
{
    const int32_t index = effect->GetIndex();
    // `link` is the address of the pointer to rewrite. Inserting 7 into 2, 5, 9 stops with `link`
    // at the next pointer of 5, so the new cell goes between 5 and 9; in an empty list it is the
    // head.
    ListItem** link = &list;
    while (*link && (*link)->m_pkItem->GetIndex() < index) {
        link = &(*link)->m_pkNext;
    }
    if (*link && (*link)->m_pkItem->GetIndex() == index) {
        return;  // already listed
    }
    auto* item = new ListItem();
    item->m_pkItem = effect;
    item->m_pkNext = *link;
    *link = item;
}

void NiDynamicEffectState::RemoveByIndex(ListItem*& list, const NiDynamicEffect* effect)
{
    const int32_t index = effect->GetIndex();
    for (ListItem** link = &list; *link; link = &(*link)->m_pkNext) {
        // Matches by index, not by address. One match is enough because InsertSorted keeps indices
        // unique, and the return is needed since the loop step would read the deleted cell.
        if ((*link)->m_pkItem->GetIndex() == index) {
            ListItem* item = *link;
            *link = item->m_pkNext;
            delete item;
            return;
        }
    }
}

NiDynamicEffectState::ListItem* NiDynamicEffectState::CopyList(const ListItem* list)
{
    ListItem* head = nullptr;
    // Appending through `tail` keeps the order without walking the new list; an empty source
    // leaves the head null.
    ListItem** tail = &head;
    for (; list; list = list->m_pkNext) {
        auto* item = new ListItem();
        item->m_pkItem = list->m_pkItem;
        *tail = item;
        tail = &item->m_pkNext;
    }
    return head;
}

void NiDynamicEffectState::FreeList(ListItem*& list)
{
    while (list) {
        // The next pointer must be read before its cell is deleted. The head ends up null.
        ListItem* next = list->m_pkNext;
        delete list;
        list = next;
    }
}
