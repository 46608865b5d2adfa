#pragma once
// A directional light of a map: its engine light takes the record's colours and the block's rotation.

#include "client/map/CsGBLight.h"

#include "engine/main/scene/NiDirectionalLight.h"

class CsGBLight_Dir : public CsGBLight
{
public:
    // Copies both records, makes the engine light, colours and turns it, and updates it at time 0
    // without controllers.
    void Create(const sLIGHT_INFO& kInfo, const sLIGHT_DIR_INFO& kDirInfo);

    NiLight* GetNiLight() const override;
    const sLIGHT_DIR_INFO& GetDirInfo() const { return m_DirInfo; }

private:
    NiPointer<NiDirectionalLight> spLight;
    sLIGHT_DIR_INFO m_DirInfo;
};
