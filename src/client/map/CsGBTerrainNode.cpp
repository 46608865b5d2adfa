/*
 * Builds the terrain quadtree from the top down, reads each node's stored block and finds leaves
 * by column and row. Create names a node before reading its block, because the key is the block's
 * name, and then creates the four children, which are leaves on the last level. GetLeaf goes down
 * the same structure by half spans. Release takes a subtree apart and sets the half span to 0,
 * which makes later lookups answer null.
 */
#include "client/map/CsGBTerrainNode.h"
#include "client/map/CsGBTerrainLeaf.h"
#include "client/map/CsGBTerrainRoot.h"
#include "client/map/MapGlobals.h"

#include "engine/main/object/NiBinaryExtraData.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

float g_fTerrainViewDistance = 56000.0f;
float g_fTerrainDetailDistance = 15000.0f;
bool g_bShaderSupport = false;

namespace {

// Scene-node name formats by quadrant 0-3; the root's is separate.
constexpr const char* NODE_NAME_FORMATS[] = {"%d_QI_LD%s", "%d_QI_RD%s", "%d_QI_LT%s", "%d_QI_RT%s"};
static_assert(std::size(NODE_NAME_FORMATS) == 4);
constexpr const char* ROOT_NAME_FORMAT = "%d_QI_ROOT%s";

// The map header must describe the same square of leaves as the depth.
bool HeaderMatchesDepth(int32_t nDepth)
{
    // With no terrain root there is no header to compare, so the depth passes. For depth 3 the
    // header must say 8 leaves per side and 64 leaves.
    if (!g_pTerrainRoot)
        return true;
    const CsGBTerrainRoot::sINFO& kInfo = g_pTerrainRoot->GetInfo();
    return kInfo.nLeavesPerSide == (1 << nDepth) && kInfo.nLeafCount == (1 << (2 * nDepth));
}

} // namespace

CsGBTerrainNode::~CsGBTerrainNode()
{
    // A virtual call in a destructor reaches no further than this class, so the qualified name
    // states what runs; a derived class has to free its own parts itself.
    CsGBTerrainNode::Release();
}

void CsGBTerrainNode::Release()
{
    m_nQuadrant = QUADRANT_NONE;
    m_nHalfSpan = 0; // no tree: GetLeaf finds nothing
    m_pTreeRoot = nullptr;
    m_pParent = nullptr;
    for (CsGBTerrainNode*& pChild : m_pChild)
    {
        if (!pChild)
            continue;
        // Called while the child is still a whole object, so an override in a derived class runs
        // before the delete.
        pChild->Release();
        delete pChild;
        pChild = nullptr;
    }
    m_spNiNode = nullptr;
}

void CsGBTerrainNode::Reset()
{
    m_bAttached = 1;
    m_bVisible = 0;
    m_Block = sBLOCK{};
    // The bound starts inside out, so the first point merged by minimum and maximum sets both
    // ends.
    m_Block.fMinX = m_Block.fMinY = FLT_MAX;
    m_Block.fMaxX = m_Block.fMaxY = -FLT_MAX;
}

CsGBTerrainNode* CsGBTerrainNode::Create(int32_t nQuadrant, CsGBTerrainNode* pTreeRoot, CsGBTerrainNode* pParent,
                                         const int32_t& nMaxDepth, const int32_t& nDepth)
{
    // A depth from the map outside 1..7 would loop for ever in GetLeaf or overrun the keys.
    if (!pParent && (nMaxDepth < MIN_DEPTH || nMaxDepth > MAX_DEPTH || !HeaderMatchesDepth(nMaxDepth)))
        return nullptr;

    // Comes before ReadBlocks, so a node whose block is missing or short keeps the empty bound and
    // no content.
    Reset();
    m_pParent = pParent;
    m_pTreeRoot = pTreeRoot;
    m_nQuadrant = nQuadrant;
    m_nDepth = nDepth;
    // Half the node's width in leaves. With a maximum depth of 3 the root gets 4, its children 2
    // and the nodes above the leaves 1; an inner node's depth is below the maximum, so the shift
    // is not negative.
    m_nHalfSpan = 1 << (nMaxDepth - nDepth - 1);

    m_spNiNode = new CsNiNode;
    m_spNiNode->SetTerrainNode(this);
    if (m_pParent && m_pParent->m_spNiNode)
        m_pParent->m_spNiNode->AttachChild(m_spNiNode);
    MakeNames(pParent ? NODE_NAME_FORMATS[nQuadrant & 3] : ROOT_NAME_FORMAT);

    NiNode* pMapRoot = g_pTerrainRoot ? g_pTerrainRoot->GetMapRoot() : nullptr;
    // A rebuild ignores the stored blocks and leaves the node as Reset made it.
    if (g_nLoadMode != LOAD_MODE_REBUILD)
        ReadBlocks(pMapRoot);

    for (int32_t i = 0; i < 4; ++i)
    {
        // With a maximum depth of 1 this fails at the root, whose children are then leaves.
        if (nDepth + 1 < nMaxDepth)
        {
            const int32_t nChildDepth = nDepth + 1;
            m_pChild[i] = new CsGBTerrainNode;
            m_pChild[i]->Create(i, pTreeRoot, this, nMaxDepth, nChildDepth);
        }
        else
        {
            CsGBTerrainLeaf* pLeaf = new CsGBTerrainLeaf;
            m_pChild[i] = pLeaf;
            pLeaf->Create(i, pTreeRoot, this, nMaxDepth, nDepth + 1);
        }
    }
    return this;
}

void CsGBTerrainNode::MakeNames(const char* szNameFormat)
{
    if (m_pParent)
    {
        std::snprintf(m_szKey, sizeof(m_szKey), "%s_%d", m_pParent->m_szKey, m_nQuadrant);
        // Each level appends one decimal digit: root 5, its child 1 and that node's child 3 give
        // 513, with the key "_5_1_3". Seven levels below the root make eight digits, which fit an
        // int32.
        m_nNodeID = m_nQuadrant + 10 * m_pParent->m_nNodeID;
    }
    else
    {
        std::snprintf(m_szKey, sizeof(m_szKey), "_%d", m_nQuadrant);
        m_nNodeID = m_nQuadrant;
    }
    if (!m_spNiNode)
        return;
    char szName[KEY_SIZE];
    std::snprintf(szName, sizeof(szName), szNameFormat, m_nDepth, m_szKey);
    m_spNiNode->SetName(szName);
}

const NiBinaryExtraData* CsGBTerrainNode::FindBlock(const NiNode* pMapRoot, const char* szName)
{
    return pMapRoot ? dynamic_cast<const NiBinaryExtraData*>(pMapRoot->FindExtraDataByName(szName)) : nullptr;
}

void CsGBTerrainNode::ReadBlocks(NiNode* pMapRoot)
{
    const NiBinaryExtraData* pBlock = FindBlock(pMapRoot, m_szKey);
    if (!pBlock || pBlock->GetSize() < sizeof(sBLOCK))
        return;
    // Bytes beyond the 32 of the block are ignored.
    std::memcpy(&m_Block, pBlock->GetValue(), sizeof(sBLOCK));
}

void CsGBTerrainNode::MarkContentUp()
{
    for (CsGBTerrainNode* pNode = this; pNode; pNode = pNode->m_pParent)
    {
        // The walk stops at a flagged ancestor, which relies on the ancestors above it being
        // flagged too. This node's own flag does not stop it, since a block read from the map may
        // have set it without the parents.
        if (pNode != this && pNode->m_Block.bContent)
            break;
        pNode->m_Block.bContent = 1;
    }
}

CsGBTerrainLeaf* CsGBTerrainNode::GetLeaf(int32_t nColumn, int32_t nRow) const
{
    const CsGBTerrainNode* pNode = this;
    int32_t h = m_nHalfSpan;
    if (h < 1)
        return nullptr;
    // In a tree of depth 2 the root's half span is 2. Column 3, row 1 takes child 1 and leaves
    // column 1, row 1; the half span is now 1, so the loop ends and the last step picks child 3.
    while (h != 1)
    {
        int i = 0;
        if (nRow >= h)
        {
            i = nColumn < h ? 2 : 3;
            nRow -= h;
        }
        else
        {
            i = nColumn >= h ? 1 : 0;
        }
        if (i == 1 || i == 3)
            nColumn -= h;
        pNode = pNode->m_pChild[i];
        if (!pNode)
            return nullptr;
        h = pNode->m_nHalfSpan;
    }
    const int i = nRow < 1 ? (nColumn < 1 ? 0 : 1) : (nColumn < 1 ? 2 : 3);
    // The cast holds because Create gives nodes of half span 1 only leaves as children.
    return static_cast<CsGBTerrainLeaf*>(pNode->m_pChild[i]);
}

float CsGBTerrainNode::DistanceTo(float fX, float fY) const
{
    return std::hypot(fX - m_Block.fCenterX, fY - m_Block.fCenterY);
}
