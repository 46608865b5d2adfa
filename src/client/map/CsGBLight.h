#pragma once
// A light of a map: a copy of its information record and the engine light made from it, which map
// objects and characters attach as a dynamic effect. The light manager (CsGBLightMng) creates and owns
// them; CsGBLight_Dir and CsGBLight_Point are the two kinds. Main thread.

#include "client/map/sLIGHT_INFO.h"

#include "engine/system/NiMemObject.h"

class NiLight;

class CsGBLight : public NiMemObject
{
public:
    CsGBLight() = default; // the record defaults
    virtual ~CsGBLight() = default;
    CsGBLight(const CsGBLight&) = delete;
    CsGBLight& operator=(const CsGBLight&) = delete;

    virtual NiLight* GetNiLight() const = 0; // null until Create

    const sLIGHT_INFO& GetInfo() const { return m_Info; }

protected:
    // The record's ambient, diffuse, specular and dimmer into the light, each change counting one
    // revision, as Create does for both kinds.
    void ApplyColors(NiLight& kLight);

    sLIGHT_INFO m_Info;
};
