/*
 * Picks the place of the 3D sound listener anew at each call, trying the driven character first
 * and the active camera second.
 */
#include "client/app/services/SoundListenerApp.h"

#include "client/map/CsGBCamera.h"
#include "client/object/CsC_AvObject.h"
#include "client/shell/sound/ISoundListener.h"
#include "client/world/characters/CMoveControl.h"

#include "engine/main/scene/NiCamera.h"

namespace {

class SoundListenerApp : public ISoundListener
{
public:
    bool GetListenerPlace(sSOUND_LISTENER_PLACE& kPlace) override
    {
        if (const CsC_AvObject* pDriven = g_pMoveControl != nullptr ? g_pMoveControl->GetOwner() : nullptr) {
            kPlace.bCharacter = true;
            kPlace.kPosition = pDriven->GetPos();
            kPlace.fHeading = pDriven->GetRotation();
            return true;
        }
        const NiCamera* pCamera = g_pCamera != nullptr ? g_pCamera->GetActiveNiCamera() : nullptr;
        // With neither source the answer is false and kPlace stays untouched.
        if (pCamera == nullptr)
            return false;
        // fHeading is not written on this path, so it belongs to this answer only when bCharacter
        // is true.
        kPlace.bCharacter = false;
        kPlace.kPosition = pCamera->GetWorldTranslate();
        return true;
    }
};

SoundListenerApp s_kListener;

} // namespace

ISoundListener& GetSoundListenerApp()
{
    return s_kListener;
}
