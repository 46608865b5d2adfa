#pragma once
// The lights of the loaded map (part of the terrain root): one light object per record of the map's
// "LightInfo" block and per light the map character light table lists for the map. It sorts them into
// the lights that shine on map objects and those that shine on characters, names the main light,
// publishes the shader constants "LightCount" (character directional lights) and "g_fLightRate", the
// light-combination key the map objects' shader names use, and scales every light by the light rate
// the rain dims. Main thread.
//
// Files: CsGBLightMng.cpp (lists, rate, attach), CsGBLightMng_load.cpp (LoadLights).

#include "client/map/sLIGHT_INFO.h"

#include <cstdint>
#include <memory>
#include <vector>

class CsGBLight;
class CsGBLight_Dir;
class CsGBLight_Point;
class NiAVObject;
class NiNode;

class CsGBLightMng
{
public:
    static constexpr int kMaxCharacterDirLights = 2;

    using LIGHT_LIST = std::vector<CsGBLight*>;

    CsGBLightMng();
    ~CsGBLightMng(); // Clear
    CsGBLightMng(const CsGBLightMng&) = delete;
    CsGBLightMng& operator=(const CsGBLightMng&) = delete;

    // The block lights of the map root's "LightInfo" extra data, then the table lights of the map id;
    // then "LightCount", the combination key and the shadow map's light (by the load mode). A block that
    // ends inside a record ends the reading there, with one log line.
    void LoadLights(NiAVObject* pMapRoot, int32_t nMapId);

    // Null (and nothing made) for a third directional light that affects characters. bDefer leaves
    // "LightCount" and the light count for the caller to write.
    CsGBLight_Dir* AddDirLight(const sLIGHT_INFO& kInfo, const sLIGHT_DIR_INFO& kDirInfo, bool bDefer);
    CsGBLight_Point* AddPointLight(const sLIGHT_INFO& kInfo, const sLIGHT_POINT_INFO& kPointInfo, bool bDefer);
    // Takes ownership; an enabled light joins the object and character lists it affects, and becomes the
    // main light when its record says so (a later one replaces an earlier one).
    void AddLight(CsGBLight* pLight, const sLIGHT_INFO& kInfo, bool bDefer);

    // The lists' engine lights as dynamic effects of the node (each once). Nothing for null.
    void AttachObjectLights(NiNode* pNode) const;
    void AttachCharacterLights(NiNode* pNode) const;

    // Every engine light's diffuse and ambient become its record's times the rate; "g_fLightRate" =
    // rate. The stored rate is not changed.
    void SetLightRate(float fRate);
    // Moves the stored rate by the step toward the target, stopping on it, and applies it; nothing
    // when it is there already.
    void FadeLightRate(float fStep, float fTarget);

    // Deletes every light (the shadow map forgets its light when it was one of them); counts to zero.
    void Clear();

    int32_t GetLightCount() const { return m_nLightCount; }
    CsGBLight* GetMainLight() const { return m_pMain; }
    const LIGHT_LIST& GetAllLights() const { return m_AllLights; }
    const LIGHT_LIST& GetObjectLights() const { return m_ObjectLights; }
    const LIGHT_LIST& GetCharacterLights() const { return m_CharacterLights; }
    int32_t GetCharacterDirCount() const { return m_nCharacterDirCount; }
    int32_t GetCharacterPointCount() const { return m_nCharacterPointCount; }
    int32_t GetObjectDirCount() const { return m_nObjectDirCount; }
    int32_t GetObjectPointFlag() const { return m_nObjectPointFlag; }
    const char* GetComboKey() const { return m_szComboKey; }
    float GetLightRate() const { return m_fLightRate; }

private:
    void WriteLightCount() const;
    void MakeComboKey();
    void AddTableLights(int32_t nMapId);

    int32_t m_nLightCount = 0;
    CsGBLight* m_pMain = nullptr;
    LIGHT_LIST m_AllLights; // owns its lights
    LIGHT_LIST m_ObjectLights;
    LIGHT_LIST m_CharacterLights;
    int32_t m_nCharacterDirCount = 0;
    int32_t m_nCharacterPointCount = 0;
    int32_t m_nObjectDirCount = 0;
    int32_t m_nObjectPointFlag = 0;
    char m_szComboKey[16] = {};
    float m_fLightRate = 1.0f;
};
