/*
 * Produces the two inputs of the seal card view's tests: a card model built from engine objects
 * and saved to disk, and a creature table with a single record. The model is a root node with four
 * named squares and one animated node without geometry. The table stands in for the global
 * creature manager as long as its object lives. The two parts share no state, so a test can use
 * either alone.
 */
#include "SealCardViewTestSupport.h"

#include "client/table/CsPelkoMng_records.h"
#include "client/table/CsTableBase.h"

#include "support/TableFileWriter.h"

#include "engine/animation/keys/AnimKeyOps.h"
#include "engine/animation/keys/FloatKey.h"
#include "engine/animation/controllers/NiTransformController.h"
#include "engine/animation/keys/NiTransformData.h"
#include "engine/animation/interpolators/NiTransformInterpolator.h"
#include "engine/animation/keys/PositionKey.h"
#include "engine/main/geometry/NiTriShape.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/scene/NiMaterialProperty.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/scene/NiTexturingProperty.h"
#include "engine/system/NiMemObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <initializer_list>

namespace test {

namespace {

// The memory comes from the engine's allocator because the arrays are handed to NiTriShape and
// nothing here frees them. The values are assigned into raw storage, so T has to be a plain value
// type.
template <class T> T* EngineCopy(std::initializer_list<T> kValues)
{
    auto* pArray = static_cast<T*>(NiMemAlloc(sizeof(T) * kValues.size()));
    std::copy(kValues.begin(), kValues.end(), pArray);
    return pArray;
}

// A square in the plane y = 0 from (x0, z0) to (x1, z1), both windings, with texture coordinates.
NiTriShape* Square(const char* pcName, float x0, float z0, float x1, float z1)
{
    auto* pVertices = EngineCopy<NiPoint3>({{x0, 0.0f, z0}, {x1, 0.0f, z0}, {x1, 0.0f, z1}, {x0, 0.0f, z1}});
    // The second coordinate runs against z: it is 1 at z0 and 0 at z1, so the picture's first row
    // lies along the z1 edge.
    auto* pUV = EngineCopy<NiPoint2>({{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}});
    // The first two triangles cover the square, and the last two repeat them in reverse order, so
    // it shows from both sides. That makes 12 indexes, the 4 triangles passed below.
    auto* pIndices = EngineCopy<uint16_t>({0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2});
    auto* pShape = new NiTriShape(4, pVertices, nullptr, nullptr, pUV, 1, 0, 4, pIndices);
    pShape->SetName(pcName);
    auto* pMaterial = new NiMaterialProperty();
    // The square has no normals, and full white emittance lets it show without any light.
    pMaterial->SetEmittance(NiColor(1.0f, 1.0f, 1.0f));
    pShape->AddProperty(pMaterial);
    return pShape;
}

// Makes a linear track of two keys, at time 0 and at fEnd. The array must be cast to K before it
// is indexed, since the step from one key to the next is the size of K, not of AnimKey.
template <class K>
AnimKey* TwoKeys(float fEnd, const typename K::ValueType& kFrom, const typename K::ValueType& kTo)
{
    AnimKey* pKeys = AnimKeyOps::CreateKeys(K::CONTENT, AnimKeyType::Linear, 2);
    K* pTyped = static_cast<K*>(pKeys);
    pTyped[0].m_fTime = 0.0f;
    pTyped[0].SetValue(kFrom);
    pTyped[1].m_fTime = fEnd;
    pTyped[1].SetValue(kTo);
    return pKeys;
}

std::string Sections(int nCount)
{
    TableFileWriter kFile;
    for (int i = 0; i < nCount; ++i)
        kFile.Count(0);
    return kFile.Str();
}

} // namespace

// Returns what SaveFile reports, so the caller has to check it before loading the model.
bool WriteCardModel(const std::string& strPath, const std::string& strOwnPicture)
{
    // The smart pointer keeps the root alive through the save and releases it on return.
    NiPointer<NiNode> spRoot = new NiNode();
    spRoot->SetName("card");
    NiTriShape* pFace = Square("zavoviruzi_bg", -kCardFace, -kCardFace, kCardFace, kCardFace);
    pFace->AddProperty(new NiTexturingProperty(strOwnPicture.c_str()));
    spRoot->AttachChild(pFace);
    // A square of 50 by 50 resting on the face's upper left corner; the type square mirrors it on
    // the right and is the one square without a picture.
    NiTriShape* pNature = Square("zavoviruzi_elemental", -kCardFace, kCardFace, -kCardFace + 50.0f, kCardFace + 50.0f);
    pNature->AddProperty(new NiTexturingProperty(strOwnPicture.c_str()));
    spRoot->AttachChild(pNature);
    spRoot->AttachChild(Square("zavoviruzi_type", kCardFace - 50.0f, kCardFace, kCardFace, kCardFace + 50.0f));
    // This one lies below the face with a gap of 10: 50 wide, centred on x = 0, and 50 high.
    NiTriShape* pCreature = Square("zavoviruzi_monster", -25.0f, -kCardFace - 60.0f, 25.0f, -kCardFace - 10.0f);
    pCreature->AddProperty(new NiTexturingProperty(strOwnPicture.c_str()));
    spRoot->AttachChild(pCreature);

    auto* pSwing = new NiNode();
    pSwing->SetName("card_swing");
    spRoot->AttachChild(pSwing);
    auto* pData = new NiTransformData();
    // The node rises 100 along z in one second, so at 0.5 it stands at 50. The scale keys hold 1
    // throughout and change nothing in size.
    pData->ReplacePositionKeys(TwoKeys<PositionKey>(1.0f, NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(0.0f, 0.0f, 100.0f)), 2,
                               AnimKeyType::Linear);
    pData->ReplaceScaleKeys(TwoKeys<FloatKey>(1.0f, 1.0f, 1.0f), 2, AnimKeyType::Linear);
    auto* pController = new NiTransformController();
    pController->PutInterpolator(new NiTransformInterpolator(pData), 0);
    pController->SetTarget(pSwing);
    pController->SetKeyTimes(0.0f, 1.0f);

    NifStream kOut;
    // Only the root is inserted; the squares, their properties and the animated node are reached
    // through it.
    kOut.InsertTopObject(spRoot);
    return kOut.SaveFile(strPath.c_str());
}

// One number serves as creature id and model id, so a lookup by either finds this record. The
// other four files hold only empty sections, for the loader to read through.
SealCreatureTable::SealCreatureTable(int32_t nModelID, int32_t nNature) : m_pSaved(g_pPelkoMng)
{
    CsPelkoMng::sINFO kCreature{};
    kCreature.nId = static_cast<uint32_t>(nModelID);
    kCreature.nModelId = static_cast<uint32_t>(nModelID);
    kCreature.nAttribute = 1;
    kCreature.aNature[0] = nNature;
    std::wcsncpy(kCreature.szName, L"Wolf", 63);
    TableFileSet kFiles;
    kFiles.Add("Pelko\\Pelko_List.bin", TableFileWriter().PlainSection(std::vector<CsPelkoMng::sINFO>{kCreature}).Str());
    kFiles.Add("Pelko\\Ride.bin", Sections(1));
    kFiles.Add("Pelko\\New_Element.bin", Sections(2));
    kFiles.Add("Pelko\\Pelko_Book.bin", Sections(4));
    kFiles.Add("Pelko\\Data_Exchange.bin", Sections(1));
    kFiles.WriteLoose(m_kDir.Path());
    EXPECT_TRUE(m_kCreatures.Load((m_kDir.Narrow() + "\\Pelko").c_str(), FT_FILE));
    g_pPelkoMng = &m_kCreatures;
}

SealCreatureTable::~SealCreatureTable()
{
    // The global is put back before the table is deleted, so it does not point at an emptied
    // manager.
    g_pPelkoMng = m_pSaved;
    m_kCreatures.Delete();
}

} // namespace test
