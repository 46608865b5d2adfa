#pragma once
// The terrain quadtree: a complete tree of depth D (1..7) over the map's square of leaves. Every inner
// node has four children in quadrant order (0 left-down, 1 right-down, 2 left-top, 3 right-top; the root
// is quadrant 5); the nodes at depth D are leaves (CsGBTerrainLeaf). Each node owns a scene node hung
// under its parent's, reads its 32-byte block from the map root, and is culled by view distance.
// Main thread.
//
// Files: CsGBTerrainNode.cpp (building, blocks, finding a leaf), CsGBTerrainNode_view.cpp (distance,
// attach, visibility, drawing), CsGBTerrainNode_objects.cpp (the object operations that walk the tree),
// CsGBTerrainNode_pick.cpp (ray picks), CsGBTerrainNode_write.cpp (the map tool's block and tool-data
// writers and the tool-data reader).

#include "client/map/CsNiNode.h"

#include "engine/main/object/NiPointer.h"
#include "engine/system/NiMemObject.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CsGBLight;
class CsGBObject;
class CsGBTerrainLeaf;
class NiBinaryExtraData;
class NiNode;
class NiPicker;
class NiPoint3;

// The view ranges of the terrain (the world engine's start-up sets them) and whether the device draws
// the terrain shaders.
extern float g_fTerrainViewDistance;   // 56000: beyond radius + this a node is detached
extern float g_fTerrainDetailDistance; // 15000: within radius + this a leaf is near
extern bool g_bShaderSupport;

class CsGBTerrainNode : public NiMemObject
{
public:
    static constexpr int32_t QUADRANT_ROOT = 5;
    static constexpr int32_t QUADRANT_NONE = 6;
    static constexpr int32_t MIN_DEPTH = 1;
    // The deepest tree whose keys fit: a leaf key of 7 levels is "_5" + 7 x "_q", 16 characters of 31,
    // and an inner node's at most 14 of 15.
    static constexpr int32_t MAX_DEPTH = 7;
    static constexpr size_t KEY_SIZE = 32;

    // The node block of the map root, copied in place (32 bytes).
    struct sBLOCK
    {
        uint8_t bContent;
        uint8_t aPad[3];
        float fCenterX;
        float fCenterY;
        float fRadius;
        float fMinX;
        float fMinY;
        float fMaxX;
        float fMaxY;
    };

    CsGBTerrainNode() = default;
    virtual ~CsGBTerrainNode();
    CsGBTerrainNode(const CsGBTerrainNode&) = delete;
    CsGBTerrainNode& operator=(const CsGBTerrainNode&) = delete;

    // Releases the children (deleting them) and the scene node; the node can be created again.
    virtual void Release();
    // Marks the attached nodes the camera sees as visible, top down; a leaf stops the walk.
    virtual void VisibilityPass(float fTime);
    // Builds this node and its subtree from the map root. The root is created with (5, itself, null,
    // D, 0); a root whose D is outside 1..7, or whose map header does not hold 2^D leaves per side and
    // 4^D leaves, builds nothing and answers null.
    virtual CsGBTerrainNode* Create(int32_t nQuadrant, CsGBTerrainNode* pTreeRoot, CsGBTerrainNode* pParent,
                                    const int32_t& nMaxDepth, const int32_t& nDepth);
    virtual void Reset();
    // View-distance culling from the player's position in the plane.
    virtual void UpdateDistance(float fX, float fY);
    virtual bool IsLeaf() const { return false; }
    // Marks the subtree the camera sees as visible (attached or not).
    virtual void MarkVisible();
    virtual void ClearVisible();
    virtual void ApplyHeights() {}
    // Adds the object to every leaf its 2D bound overlaps; false when it overlaps none.
    virtual bool AddObjectByBound(CsGBObject* pObject);
    virtual CsGBObject* FindObject(int32_t nID) const;
    virtual CsGBObject* FindObjectByNode(const NiNode* pNode) const;
    virtual void RemoveObject(int32_t nID);
    virtual void MarkObjectsUnvisited();
    // Per-frame object updates of the leaves: drawn for the visible ones, not drawn for the rest.
    virtual void UpdateObjects(float fTime);
    virtual void UpdateHiddenObjects(float fTime);
    virtual void UpdateHiddenObjectsExcept(float fTime, CsGBObject* pExcept);
    // Graphics options: texture filters and dark-map shaders of the objects marked unvisited.
    virtual void RefreshObjectTextures();
    virtual void RefreshShaders();
    // Objects waiting to appear or disappear whose quest conditions now hold.
    virtual void OnQuestCompleted(int32_t nQuestID);
    virtual void CheckConditions();
    virtual void AttachLightToObjects(CsGBLight* pLight);
    virtual void DetachLightFromObjects(CsGBLight* pLight);
    // Kept for the order of the operations: they forward to the children and nothing calls them.
    virtual void ForwardSpare1();
    virtual void ForwardSpare2();
    // Ray picks of the leaves below attached nodes (CsGBTerrainNode_pick.cpp). A pass clears the pick
    // marks first, so that an object in several leaves is picked once:
    // near leaves with content: terrain and pickable objects;
    virtual void PickTerrainAndPickable(NiPicker& kPicker, const NiPoint3& kOrigin, const NiPoint3& kDir);
    // near leaves: the pickable objects only;
    virtual void PickPickableOnce(NiPicker& kPicker, const NiPoint3& kOrigin, const NiPoint3& kDir);
    // leaves with content in any state: terrain and pickable objects;
    virtual void PickAll(NiPicker& kPicker, const NiPoint3& kOrigin, const NiPoint3& kDir);
    // leaves with content in any state: the terrain only;
    virtual void PickGeometry(NiPicker& kPicker, const NiPoint3& kOrigin, const NiPoint3& kDir);
    // near leaves with content: terrain, pickable objects through their "tbp" mesh, "cap" meshes;
    virtual void PickForCamera(NiPicker& kPicker, const NiPoint3& kOrigin, const NiPoint3& kDir);
    // leaves with content in any state: as for the camera, the "cap" meshes by their bounds.
    virtual void PickForGround(NiPicker& kPicker, const NiPoint3& kOrigin, const NiPoint3& kDir);
    // Pick marks cleared before a pick pass (only below nodes with content).
    virtual void ClearObjectPickMarks();
    virtual void ClearPickableMarks();
    virtual void ClearPickMarks();
    // Map tool: writes the blocks of the subtree back into the map root (replacing those of the same
    // name): every node block, and each leaf's "_data" and "_object" blocks, as ReadBlocks reads them.
    virtual void WriteBlocks(NiNode* pMapRoot);
    // Reads the node block named by the key (a missing or short block leaves the empty bound).
    virtual void ReadBlocks(NiNode* pMapRoot);
    // Map tool data of the objects, leaf after leaf in tree order: per leaf an int32 count of entries,
    // then each object's tool entry (CsGBObject::SaveTool). Objects are written once per pass (the
    // unvisited mark); the reader hands each entry to the leaf's object of its id and steps over the
    // others; false when the buffer ends inside an entry.
    virtual void WriteToolObjects(std::vector<char>& kOut);
    virtual bool ReadToolObjects(const char* pBuffer, size_t nEnd, size_t& nPos);

    // The leaf at a column and row of leaves; values outside the map go to the nearest edge leaf.
    CsGBTerrainLeaf* GetLeaf(int32_t nColumn, int32_t nRow) const;
    void SetAttached(bool bAttach);
    // Draws the geometry of the visible, attached leaves with the current renderer, unsorted.
    void DrawTerrain() const;

    const char* GetKey() const { return m_szKey; }
    int32_t GetNodeID() const { return m_nNodeID; }
    int32_t GetQuadrant() const { return m_nQuadrant; }
    int32_t GetDepth() const { return m_nDepth; }
    int32_t GetHalfSpan() const { return m_nHalfSpan; }
    CsGBTerrainNode* GetParent() const { return m_pParent; }
    CsGBTerrainNode* GetTreeRoot() const { return m_pTreeRoot; }
    CsGBTerrainNode* GetChild(int i) const { return m_pChild[i]; }
    CsNiNode* GetNiNode() const { return m_spNiNode; }
    bool IsAttached() const { return m_bAttached != 0; }
    bool IsVisible() const { return m_bVisible != 0; }
    void SetVisible(bool bVisible) { m_bVisible = bVisible ? 1 : 0; }
    bool HasContent() const { return m_Block.bContent != 0; }
    const sBLOCK& GetBlock() const { return m_Block; }
    sBLOCK& GetBlock() { return m_Block; }

protected:
    // The binary block of that name on the map root, or null.
    static const NiBinaryExtraData* FindBlock(const NiNode* pMapRoot, const char* szName);
    // Replaces the block of that name on the map root; no bytes leave none.
    static void ReplaceBlock(NiNode* pMapRoot, const char* szName, const void* pBytes, size_t nSize);

    // Key, node id and scene-node name from the quadrant, the parent and a name format.
    void MakeNames(const char* szNameFormat);
    // The plane distance from a point to the node's centre.
    float DistanceTo(float fX, float fY) const;
    // The children that a pick walk enters: attached, and with content when bNeedContent.
    bool PickWalks(bool bNeedContent) const { return m_bAttached && (!bNeedContent || HasContent()); }
    // Sets the content flag here and up to the first ancestor that has it.
    void MarkContentUp();

    char m_szKey[KEY_SIZE] = {};
    int32_t m_nNodeID = 0;
    int32_t m_nQuadrant = QUADRANT_NONE;
    CsGBTerrainNode* m_pTreeRoot = nullptr;
    CsGBTerrainNode* m_pParent = nullptr;
    CsGBTerrainNode* m_pChild[4] = {};
    int32_t m_nDepth = 0;
    int32_t m_nHalfSpan = 0;
    uint8_t m_bAttached = 1;
    NiPointer<CsNiNode> m_spNiNode;
    uint8_t m_bVisible = 0;
    sBLOCK m_Block{};
};

static_assert(sizeof(CsGBTerrainNode::sBLOCK) == 32);
