#pragma once
// The achievement icons the achievement windows draw: two textures loaded when the data manager starts
// and released with it. (The achievement progress joins this record with its own code.) Main thread only.

#include "engine/main/image/NiTexture.h"

class cData_Achieve
{
public:
    static constexpr char kIconFile[] = "Data/interface/Icon/Achieve_Icon.tga";
    static constexpr char kSecondIconFile[] = "Data/interface/Icon/Achieve_Icon_02.tga";

    // Loads both icons, each replacing (and releasing) the one held before.
    void LoadIcons();
    void Clear(); // releases both icons

    const NiTexturePtr& GetIcon() const { return m_spIcon; }
    const NiTexturePtr& GetSecondIcon() const { return m_spSecondIcon; }

private:
    NiTexturePtr m_spIcon;
    NiTexturePtr m_spSecondIcon;
};
