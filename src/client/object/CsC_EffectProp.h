#pragma once
// The effect property (slot 4 of an in-world object): the object's attached visual effects, each a
// CsC_EffectObject loaded from "Data\Effect\" through the character loader and, when removed, recycled
// through "DeleteChar". Effects are plain (the free list), held in one of nine numbered slots, keyed by
// an id (buff and keyed effects, also in the free list), or table effects: named entries of the effect
// table with a scale rule, attach flags, an offset and timed sounds.
//
// Every path that hands an effect to "DeleteChar" also forgets it in the slots and in both id maps, so
// no slot or map entry ever names an effect that went back to its pool. Main thread only; the effect
// objects themselves meet the loader and delete threads through the load requests.
//
// Files: CsC_EffectProp.cpp (the add variants and the slots), CsC_EffectProp_update.cpp (removal,
// update, drawing).

#include "client/object/CsC_EffectObject.h"
#include "client/object/CsC_Property.h"

#include <cstdint>
#include <map>
#include <vector>

struct sEFFECT_INFO;

class CsC_EffectProp : public CsC_Property
{
public:
    static constexpr int32_t kSlotCount = 9;

    struct sTABLE_EFFECT
    {
        CsC_EffectObject* pEffect = nullptr;
        const sEFFECT_INFO* pInfo = nullptr;
        float fElapsed = 0.0f;
        int32_t nSoundsPlayed = 0;
    };

    CsC_EffectProp();
    ~CsC_EffectProp() override;

    // --- slots ---
    // Owner cleared; every effect to "DeleteChar"; slots, lists and both maps emptied.
    void Reset() override;
    // Updates the effects, removes finished ones and plays the table effects' due sounds.
    void Update(float fDeltaTime) override;
    void Render() override;                                // 7: free effects, then table effects
    virtual void RemoveEffect(CsC_EffectObject* pEffect);  // 8
    virtual void RemoveEffectAt(int32_t nIndex);           // 9: a free effect; other indices are ignored

    // --- adding (each returns the new effect, owned by this property) ---
    CsC_EffectObject* AddEffect(const char* szFile, float fScale, uint32_t dwAttach, bool bUrgent);
    // As AddEffect; the value goes to the effect's m_bHoldEvents.
    CsC_EffectObject* AddEffectEx(const char* szFile, float fScale, uint32_t dwAttach, int32_t nValue, bool bUrgent);
    CsC_EffectObject* AddEffectAt(const char* szFile, float fX, float fY, float fZ, float fScale) override;
    // Placed from an animation event with the flight description of the attack; the owner's scale when
    // the event's scale mode is 1, else the given scale.
    CsC_EffectObject* AddAttackEffect(const char* szFile, const CsC_EffectObject::sEVENT* pEvent,
                                      const CsC_EffectObject::sFLIGHT& kFlight, float fScale);
    // The same, with an attack's play state as the flight description (the animation events' form).
    CsC_AvObject* AddAttackEffect(const char* szFile, const CsC_EffectObject::sEVENT* pEvent,
                                  const CsC_SequencePlayer::sPLAY_STATE* pPlayState, float fScale) override;
    // A link from the owner to another object.
    CsC_EffectObject* AddLinkedEffect(CsC_AvObject* pOther, const char* szFile);
    // As AddEffect, from "Data\Effect\system\".
    CsC_EffectObject* AddSystemEffect(const char* szFile, float fScale, uint32_t dwAttach, bool bUrgent);
    // Replaces the buff effect of the id; scaled to the owner's size.
    CsC_EffectObject* AddBuffEffect(const char* szFile, int32_t nID, uint32_t dwAttach, bool bUrgent);
    // Replaces the keyed effect of the id; the value becomes the effect's delay.
    CsC_EffectObject* AddKeyedEffect(const char* szFile, int32_t nID, uint32_t dwAttach, bool bUrgent, float fScale,
                                     float fValue);
    // Table effects: null when the table lacks the name.
    CsC_EffectObject* AddTableEffect(const char* szName) override;
    CsC_EffectObject* AddTableEffectScaled(const char* szName, float fScale);
    CsC_EffectObject* AddTableEffectSized(const char* szName, float fSize);
    // Puts an effect of the name into slot n (0 to 8), removing the one there; null for another n.
    CsC_EffectObject* SetSlotEffect(int32_t nSlot, const char* szName);

    // --- removing and finding ---
    bool RemoveBuffEffect(int32_t nID);
    bool RemoveKeyedEffect(int32_t nID);
    // Removes the keyed effects one by one, the lowest key first, until none is left.
    void RemoveKeyedEffects();
    int32_t GetKeyedEffectCount() const { return static_cast<int32_t>(m_kKeyedEffects.size()); }
    CsC_EffectObject* FindKeyedEffect(int32_t nID) const;
    CsC_EffectObject* FindBuffEffect(int32_t nID) const;
    // Removes every effect that ends with the owner's animation (value 1 in attach bits 24-27); the
    // sequence player calls it when the owner switches animation.
    void RemoveAniEffects();
    // Clears the slots and removes every free effect (table effects stay).
    void RemoveAllEffects();
    CsC_EffectObject* GetSlotEffect(int32_t nSlot) const; // null when empty or outside 0 to 8
    // Whether every free effect may be recycled now.
    bool CanDeleteEffects();
    // Whether a free effect holds the attack property's event records (its m_bHoldEvents is 1).
    bool HoldsEvents() const override;
    // Draws the node holders of the loaded effects directly (render-to-texture views).
    void RenderNodes();

    int32_t GetFreeEffectCount() const { return static_cast<int32_t>(m_kFreeEffects.size()); }
    CsC_EffectObject* GetFreeEffect(int32_t nIndex) const { return m_kFreeEffects[static_cast<size_t>(nIndex)]; }
    int32_t GetTableEffectCount() const { return static_cast<int32_t>(m_kTableEffects.size()); }
    const sTABLE_EFFECT& GetTableEffect(int32_t nIndex) const { return m_kTableEffects[static_cast<size_t>(nIndex)]; }

private:
    // A new effect initialised on the owner with the attach flags.
    CsC_EffectObject* NewOnOwner(uint32_t dwAttach);
    // The load request of an effect: "<folder><file>" (a name that does not fit loads nothing but the
    // dummy).
    void PushLoad(CsC_EffectObject* pEffect, const char* szFolder, const char* szFile, bool bUrgent);
    // A table effect of the record at a scale with attach flags; appended to the table effects.
    CsC_EffectObject* AddTableRecord(const sEFFECT_INFO* pInfo, float fScale, uint32_t dwAttach);
    float TableScale(const sEFFECT_INFO* pInfo) const;
    float OwnerSize() const;
    // Forgets the effect in every slot and both maps, then hands it to "DeleteChar".
    void SendToDelete(CsC_EffectObject* pEffect);
    void ForgetInSlotsAndMaps(const CsC_EffectObject* pEffect);

protected:
    CsC_EffectObject* m_pSlots[kSlotCount] = {};
    std::vector<CsC_EffectObject*> m_kFreeEffects;
    std::map<int32_t, CsC_EffectObject*> m_kBuffEffects;
    std::map<int32_t, CsC_EffectObject*> m_kKeyedEffects;
    std::vector<sTABLE_EFFECT> m_kTableEffects;
};
