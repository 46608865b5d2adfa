#pragma once
// A leaf of the terrain quadtree: a copy of the map's template terrain mesh with its own heights and
// the map objects that stand on it, sorted into seven maps by their user flags. Its detail state
// follows the player's distance: 0 detached, 1 far, 2 near. Main thread.
//
// Files: CsGBTerrainLeaf.cpp (building, the "_data" block, heights), CsGBTerrainLeaf_objects.cpp (the
// object maps), CsGBTerrainLeaf_records.cpp (objects read from the "_object" block and the table
// objects), CsGBTerrainLeaf_write.cpp (the map tool's writers), CsGBTerrainLeaf_textures.cpp (texture
// streams), CsGBTerrainLeaf_pick.cpp (ray picks).

#include "client/map/CsGBTerrainNode.h"

#include "engine/main/render/NiMaterial.h"

#include <map>
#include <memory>
#include <string>

class NiGeometry;
class NiMaterial;
class NiPixelData;
class NiTexture;

class CsGBTerrainLeaf : public CsGBTerrainNode
{
public:
    enum eDETAIL : int32_t { DETAIL_NONE = 0, DETAIL_FAR = 1, DETAIL_NEAR = 2 };

    // The leaf's "_data" header (1336 bytes), copied in place; the heights follow it in the block.
    struct sDATA
    {
        float fOriginX;
        float fOriginY;
        int32_t nVertexCount;
        int32_t nUnused;
        float fUnused;
        uint16_t nTextureNumber;
        uint8_t aPad[2];
        uint32_t nObjectCount;
        char aszLayer[5][260];
        int32_t nLayerCode;
        uint8_t aRest[1336 - 1332];
    };
    static constexpr size_t DATA_SIZE = 1336;

    // The seven object maps (keyed by object id, not owned).
    enum eOBJECT_MAP : int { MAP_ALL, MAP_PICKABLE, MAP_CAMERA_FADE, MAP_PORTAL, MAP_CAPSULE, MAP_APPEAR,
                             MAP_DISAPPEAR, MAP_COUNT };
    using ObjectMap = std::map<int32_t, CsGBObject*>;

    CsGBTerrainLeaf() = default;
    ~CsGBTerrainLeaf() override;

    void Release() override;
    void Reset() override;
    void UpdateDistance(float fX, float fY) override;
    bool IsLeaf() const override { return true; }
    void MarkVisible() override { m_bVisible = 1; }
    void ClearVisible() override { m_bVisible = 0; }
    // Heights go to the first min(heights, vertices) vertices of the geometry.
    void ApplyHeights() override;
    bool AddObjectByBound(CsGBObject* pObject) override;
    CsGBObject* FindObject(int32_t nID) const override;
    CsGBObject* FindObjectByNode(const NiNode* pNode) const override;
    void RemoveObject(int32_t nID) override;
    void MarkObjectsUnvisited() override;
    void UpdateObjects(float fTime) override;
    void UpdateHiddenObjects(float fTime) override { UpdateHiddenObjectsExcept(fTime, nullptr); }
    void UpdateHiddenObjectsExcept(float fTime, CsGBObject* pExcept) override;
    void RefreshObjectTextures() override;
    void RefreshShaders() override;
    void OnQuestCompleted(int32_t nQuestID) override;
    void CheckConditions() override;
    void AttachLightToObjects(CsGBLight* pLight) override;
    void DetachLightFromObjects(CsGBLight* pLight) override;
    void PickTerrainAndPickable(NiPicker& kPicker, const NiPoint3& kOrigin, const NiPoint3& kDir) override;
    void PickPickableOnce(NiPicker& kPicker, const NiPoint3& kOrigin, const NiPoint3& kDir) override;
    void PickAll(NiPicker& kPicker, const NiPoint3& kOrigin, const NiPoint3& kDir) override;
    void PickGeometry(NiPicker& kPicker, const NiPoint3& kOrigin, const NiPoint3& kDir) override;
    void PickForCamera(NiPicker& kPicker, const NiPoint3& kOrigin, const NiPoint3& kDir) override;
    void PickForGround(NiPicker& kPicker, const NiPoint3& kOrigin, const NiPoint3& kDir) override;
    void ClearObjectPickMarks() override;
    void ClearPickableMarks() override;
    // The top of the pickable objects at (X, Y): a ray straight down through those whose bounding
    // circle holds the point (through their "tbp" mesh when they have one); false when none was hit.
    bool PickObjectHeight(float fX, float fY, float& fHeight);
    void ClearPickMarks() override;
    void WriteBlocks(NiNode* pMapRoot) override;
    // The node block, the "_data" block, then the objects: the "_object" block's records (as many as
    // the header counts, within the block) and the map's table objects of this leaf's node id.
    void ReadBlocks(NiNode* pMapRoot) override;
    void WriteToolObjects(std::vector<char>& kOut) override;
    bool ReadToolObjects(const char* pBuffer, size_t nEnd, size_t& nPos) override;
    CsGBTerrainLeaf* Create(int32_t nQuadrant, CsGBTerrainNode* pTreeRoot, CsGBTerrainNode* pParent,
                            int32_t nMaxDepth, int32_t nDepth);

    // Texture streams (CsGBTerrainLeaf_textures.cpp): a new texturing property on the geometry whose base
    // map is the image, with the layer shader maps (or the second texture set in replace mode without
    // shader support); and a shader map made from an image in that property.
    void ApplyBaseMap(NiPixelData* pImage);
    void SetShaderMapTexture(unsigned int nIndex, NiPixelData* pImage);
    // The texture becomes shader map nIndex of the geometry's texturing property; nothing without one.
    void SetShaderMap(unsigned int nIndex, NiTexture* pTexture);

    // Adds the object to the maps its flags name (nothing when its id is there already).
    void AddObject(CsGBObject* pObject);

    int32_t GetDetail() const { return m_nDetail; }
    // The leaf's subtree was detached by distance: its detail state becomes 0.
    void SetOutOfRange() { m_nDetail = DETAIL_NONE; }
    NiGeometry* GetGeometry() const { return m_pGeometry; }
    const sDATA& GetData() const { return m_Data; }
    const ObjectMap& GetObjectMap(eOBJECT_MAP eMap) const { return m_aObjectMaps[eMap]; }
    uint32_t GetHeightCount() const { return m_nHeightCount; }
    const float* GetHeights() const { return m_pHeights.get(); }

private:
    // The name of one of the leaf's blocks: the key followed by the suffix ("_data", "_object").
    std::string BlockName(const char* szSuffix) const { return std::string(m_szKey) + szSuffix; }
    // Reads the "_data" block: the header, then the heights when the block holds them all.
    void ReadDataBlock(NiNode* pMapRoot);
    // The "_object" block, when the header counts objects.
    void ReadObjectBlock(NiNode* pMapRoot);
    // The table objects of the loaded map under this leaf's node id; they add to the object count and
    // raise the map's highest object id.
    void ReadTableObjects();
    // Up to nCount records from a buffer of nEnd bytes: references add the object made earlier, full
    // records go to the object model cache. A record that does not fit its size is stepped over; one
    // whose size runs past the buffer ends it.
    void ReadObjectRecords(const char* pBuffer, size_t nEnd, uint32_t nCount, bool bRaiseMaxID);
    // Picks the terrain mesh (the scene node) into the picker's results.
    void PickTerrain(NiPicker& kPicker, const NiPoint3& kOrigin, const NiPoint3& kDir);
    // Every pickable object once per pass: through its "tbp" mesh (app-culled, so picked with the
    // picker's observe-cull option off) when bThroughTbp and it has one, else its own node.
    void PickPickables(NiPicker& kPicker, const NiPoint3& kOrigin, const NiPoint3& kDir, bool bThroughTbp);
    // Shows (or hides) the waiting objects whose condition is met and takes them from their map.
    void SettleWaiting(bool bCompleted, int32_t nQuestID);
    // The terrain material of the detail state, when the device draws them.
    void SelectMaterialForDetail();

    int32_t m_nDetail = DETAIL_NONE;
    NiGeometry* m_pGeometry = nullptr; // the scene node's first child
    ObjectMap m_aObjectMaps[MAP_COUNT];
    sDATA m_Data{};
    uint32_t m_nHeightCount = 0;
    std::unique_ptr<float[]> m_pHeights;
    // "TR_Base", "TR_8", "TR_ZS_8", made once when the device draws the terrain shaders.
    NiPointer<NiMaterial> m_aspMaterials[3];
};

static_assert(sizeof(CsGBTerrainLeaf::sDATA) == CsGBTerrainLeaf::DATA_SIZE);
static_assert(offsetof(CsGBTerrainLeaf::sDATA, nTextureNumber) == 20);
static_assert(offsetof(CsGBTerrainLeaf::sDATA, nObjectCount) == 24);
