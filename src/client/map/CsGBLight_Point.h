#pragma once
// A point light of a map: its engine light takes the record's colours, the block's position and its
// three attenuations. The block's range is kept but the engine light has none.

#include "client/map/CsGBLight.h"

#include "engine/main/scene/NiPointLight.h"

class CsGBLight_Point : public CsGBLight
{
public:
    // Copies both records, makes the engine light, colours and places it, and updates it at time 0
    // without controllers.
    void Create(const sLIGHT_INFO& kInfo, const sLIGHT_POINT_INFO& kPointInfo);

    NiLight* GetNiLight() const override;
    const sLIGHT_POINT_INFO& GetPointInfo() const { return m_PointInfo; }

private:
    NiPointer<NiPointLight> spLight;
    sLIGHT_POINT_INFO m_PointInfo;
};
