// Map-object properties: the fade, the bound volume, the hidden pick meshes, the positional sound and the
// KFM actor, made from model NIFs and KFM files written by the tests, and the pools they come from.
#include "MapObjectFixture.h"

#include "client/map/CGeometry.h"
#include "client/map/CsGBObjProp.h"
#include "client/shell/sound/CsSoundMng.h"

#include "engine/collision/NiBoxBV.h"
#include "engine/main/scene/NiAlphaProperty.h"
#include "engine/main/scene/NiMaterialProperty.h"
#include "engine/main/scene/NiTexturingProperty.h"
#include "engine/main/scene/NiVertexColorProperty.h"
#include "support/MessageBoxRecorder.h"
#include "support/animation/AnimatedModel.h"
#include "support/animation/KfmFileWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

using namespace map_test;

namespace {

// The named object of a subtree, depth first; null when there is none.
NiAVObject* Find(NiAVObject* pObject, const char* szName)
{
    // Children are passed in unchecked, so an empty child slot ends here instead of being
    // dereferenced.
    if (pObject == nullptr)
        return nullptr;
    // An unnamed object has a null name, which strcmp must not see; the search then goes on into
    // its children.
    const char* szOwn = pObject->GetName();
    if (szOwn != nullptr && std::strcmp(szOwn, szName) == 0)
        return pObject;
    // The cast gives null for a leaf such as a NiTriShape, which ends the descent. Children are
    // tried in array order, so of two objects with one name the earlier wins.
    if (auto* pNode = NiTypeCastTo<NiNode>(pObject))
        for (unsigned int i = 0; i < pNode->GetArrayCount(); ++i)
            if (NiAVObject* pFound = Find(pNode->GetAt(i), szName))
                return pFound;
    return nullptr;
}

// A triangle with the app-culled flag set, the mark that tells a pick mesh from a drawn one in the
// hidden-mesh cases. The raw pointer is meant to go straight into a parent node.
NiTriShape* Hidden(const char* szName)
{
    NiTriShape* pShape = Triangle(szName);
    pShape->SetAppCulled(true);
    return pShape;
}

// The cast is unchecked: T must be the class that belongs to nKind. A missing property stays null
// through the cast, which is why callers assert the result before using it.
template <class T> T* Property(CsGBObject* pObject, int32_t nKind)
{
    return static_cast<T*>(pObject->FindProperty(nKind));
}

// Plays recorded instead of heard: what the sound properties ask of the sound manager.
class RecordingSoundMng : public CsSoundMng
{
public:
    // The file name is held as a std::string because the caller's buffer may change after the
    // call, as szFile does in one of the tests.
    struct Play
    {
        std::string strFile;
        float x, y, z, fMin, fMax;
    };

    // Takes the place of the global manager for its own lifetime, and the destructor puts the
    // former pointer back. Two of these must be destroyed in reverse order of creation, or a dead
    // one would be put back.
    RecordingSoundMng() : m_pReplaced(std::exchange(g_pCsSoundMng, this)) {}
    ~RecordingSoundMng() override { g_pCsSoundMng = m_pReplaced; }

    // Gives back no sound object, so the sound property must also work when a request yields null.
    CSound* PlayPositionedSound(const char* szFileName, float x, float y, float z, float fMin, float fMax) override
    {
        m_kPlays.push_back({szFileName, x, y, z, fMin, fMax});
        return nullptr;
    }
    void MoveOwnedSounds(const void*, float, float, float) override {}
    void PlayAmbientSound(const char*) override {}

    std::vector<Play> m_kPlays;

private:
    CsSoundMng* m_pReplaced;
};

class MapObjectProps : public MapObjects
{
protected:
    // A model whose "Box" carries a material (alpha 0.6), a vertex-colour property, a texturing
    // property in replace mode and an alpha property that tests but does not blend.
    std::string WriteFadeModel(const char* szName)
    {
        // The values are picked to differ from what a fade leaves behind, so that an incomplete
        // restore shows. A material alpha of 0.6, for example, can't be confused with the 1.0 that
        // m_fAlpha ends on after a fade-in.
        NiTriShape* pBox = Triangle("Box");
        auto* pMaterial = new NiMaterialProperty();
        pMaterial->SetAlpha(0.6f);
        pBox->AddProperty(pMaterial);
        pBox->AddProperty(new NiVertexColorProperty());
        auto* pTexturing = new NiTexturingProperty();
        pTexturing->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
        pBox->AddProperty(pTexturing);
        auto* pAlpha = new NiAlphaProperty();
        // Blending starts off because the fade turns it on; the flag must be off again after the
        // fade-in, with testing still on.
        pAlpha->SetAlphaBlending(false);
        pAlpha->SetAlphaTesting(true);
        pBox->AddProperty(pAlpha);
        NiPointer<NiNode> spModel = Node("Scene Root", {pBox});
        // The text "ca" is what gives the object its alpha property, and a bound-volume property
        // besides.
        return WriteScene(szName, "ca", spModel);
    }
};

// --- the fade ---

constexpr float kFrame = 1.0f / 60.0f;

// The fade is started by writing m_nFade and advanced by calling the property's own Update, so no
// object update takes part and the number of steps is exact.
TEST_F(MapObjectProps, AFadeOutFallsToTheMinimumInPointSevenSecondsAndStaysThere)
{
    CsGBObject* pObject = Make(1, WriteFadeModel("wall"));
    ASSERT_NE(pObject, nullptr);
    auto* pAlpha = Property<CsGBObjProp_Alpha>(pObject, CsGBObjProp::ALPHA);
    ASSERT_NE(pAlpha, nullptr);
    auto* pBox = Find(pObject->GetNode(), "Box");
    auto* pMaterial = static_cast<NiMaterialProperty*>(pBox->GetPropertyByType(NiProperty::TYPE_MATERIAL));

    pAlpha->m_nFade = CsGBObjProp_Alpha::FADE_OUT;
    pAlpha->Update(kFrame, 0.0f);
    // One step of 1/60 s takes off about 0.0202. Forty-two such steps last 0.7 s and take off
    // about 0.85.
    EXPECT_NEAR(pAlpha->m_fAlpha, 0.9798f, 1e-4f);
    EXPECT_EQ(pAlpha->m_Backup.GetCount(), 1u) << "the first step saves the materials";
    // The material was fetched before the fade began, so the fade must write into that same
    // object. Its 0.6 is overwritten by the fade's value, here 0.9798, and not multiplied with it.
    EXPECT_FLOAT_EQ(pMaterial->GetAlpha(), pAlpha->m_fAlpha);

    // Starts at one for the update already made above. The limit of 100 ends the loop if the fade
    // fails to stop by itself.
    int nUpdates = 1;
    while (pAlpha->m_nFade != CsGBObjProp_Alpha::FADE_NONE && nUpdates < 100) {
        pAlpha->Update(kFrame, 0.0f);
        ++nUpdates;
    }
    // 0.7 s at 60 updates a second is 42 steps; rounding in the summed floats can leave a small
    // rest that needs a 43rd.
    EXPECT_TRUE(nUpdates == 42 || nUpdates == 43) << nUpdates;
    EXPECT_FLOAT_EQ(pAlpha->m_fAlpha, CsGBObjProp_Alpha::MIN_ALPHA);
    EXPECT_EQ(pAlpha->m_Backup.GetCount(), 1u) << "saved once";
    // With m_nFade back at FADE_NONE, more updates must leave the alpha alone and not carry it
    // below the minimum.
    for (int i = 0; i < 10; ++i)
        pAlpha->Update(kFrame, 0.0f);
    EXPECT_FLOAT_EQ(pAlpha->m_fAlpha, CsGBObjProp_Alpha::MIN_ALPHA);
    EXPECT_EQ(pAlpha->m_nFade, CsGBObjProp_Alpha::FADE_NONE);
}

// Runs a whole fade-out and then a whole fade-in, and compares the four properties of the box with
// what WriteFadeModel put there.
TEST_F(MapObjectProps, AFadeInRestoresTheSavedMaterialsExactly)
{
    CsGBObject* pObject = Make(1, WriteFadeModel("wall"));
    auto* pAlpha = Property<CsGBObjProp_Alpha>(pObject, CsGBObjProp::ALPHA);
    ASSERT_NE(pAlpha, nullptr);
    NiAVObject* pBox = Find(pObject->GetNode(), "Box");
    // The pointer is kept so that the end of the test can ask for the same property object on the
    // box, not merely an equal one.
    NiProperty* pVertexColor = pBox->GetPropertyByType(NiProperty::TYPE_VERTEX_COLOR);
    ASSERT_NE(pVertexColor, nullptr);

    pAlpha->m_nFade = CsGBObjProp_Alpha::FADE_OUT;
    while (pAlpha->m_nFade != CsGBObjProp_Alpha::FADE_NONE)
        pAlpha->Update(kFrame, 0.0f);
    auto* pFaded = static_cast<NiAlphaProperty*>(pBox->GetPropertyByType(NiProperty::TYPE_ALPHA));
    EXPECT_TRUE(pFaded->GetAlphaBlending()) << "blended while faded";

    pAlpha->m_nFade = CsGBObjProp_Alpha::FADE_IN;
    int nUpdates = 0;
    while (pAlpha->m_nFade != CsGBObjProp_Alpha::FADE_NONE && nUpdates < 100) {
        pAlpha->Update(kFrame, 0.0f);
        ++nUpdates;
    }
    EXPECT_TRUE(nUpdates == 42 || nUpdates == 43) << nUpdates;
    // Compared exactly: the fade must land on 1.0 itself, not on a sum of steps that comes close
    // to it.
    EXPECT_EQ(pAlpha->m_fAlpha, 1.0f);
    // The saved materials are dropped once they are put back, so the backup again looks as it did
    // before the first fade.
    EXPECT_EQ(pAlpha->m_Backup.GetCount(), 0u);
    // Looked up again instead of reusing pFaded, so the check holds whether the restore changes
    // the property in place or exchanges it.
    auto* pRestored = static_cast<NiAlphaProperty*>(pBox->GetPropertyByType(NiProperty::TYPE_ALPHA));
    ASSERT_NE(pRestored, nullptr);
    EXPECT_FALSE(pRestored->GetAlphaBlending());
    EXPECT_TRUE(pRestored->GetAlphaTesting());
    EXPECT_EQ(pBox->GetPropertyByType(NiProperty::TYPE_VERTEX_COLOR), pVertexColor);
    auto* pTexturing = static_cast<NiTexturingProperty*>(pBox->GetPropertyByType(NiProperty::TYPE_TEXTURING));
    EXPECT_EQ(pTexturing->GetApplyMode(), NiTexturingProperty::APPLY_REPLACE);
    auto* pMaterial = static_cast<NiMaterialProperty*>(pBox->GetPropertyByType(NiProperty::TYPE_MATERIAL));
    // The material returns to its own 0.6 although m_fAlpha is 1.0: the saved value counts, not
    // the fade's last one.
    EXPECT_FLOAT_EQ(pMaterial->GetAlpha(), 0.6f);
}

// A fade-in with an empty backup. The alpha already stands at one, so a single update reaches the
// end and resets m_nFade.
TEST_F(MapObjectProps, AFadeInOnAnObjectThatNeverFadedRestoresNothingAndStops)
{
    CsGBObject* pObject = Make(1, WriteFadeModel("wall"));
    auto* pAlpha = Property<CsGBObjProp_Alpha>(pObject, CsGBObjProp::ALPHA);
    NiAVObject* pBox = Find(pObject->GetNode(), "Box");
    pAlpha->m_nFade = CsGBObjProp_Alpha::FADE_IN;
    pAlpha->Update(kFrame, 0.0f);
    EXPECT_EQ(pAlpha->m_nFade, CsGBObjProp_Alpha::FADE_NONE);
    EXPECT_EQ(pAlpha->m_fAlpha, 1.0f);
    // The replace mode serves as the probe: it comes from the model, so a restore without saved
    // data would show as a changed mode.
    auto* pTexturing = static_cast<NiTexturingProperty*>(pBox->GetPropertyByType(NiProperty::TYPE_TEXTURING));
    EXPECT_EQ(pTexturing->GetApplyMode(), NiTexturingProperty::APPLY_REPLACE) << "nothing was saved to restore";
}

TEST_F(MapObjectProps, TheObjectDrawsBlendedWhileItsAlphaIsBelowOne)
{
    CsGBObject* pObject = Make(1, WriteFadeModel("wall"));
    auto* pAlpha = Property<CsGBObjProp_Alpha>(pObject, CsGBObjProp::ALPHA);
    pAlpha->m_nFade = CsGBObjProp_Alpha::FADE_OUT;
    // Goes through the object and not the property, to show that the object's update reaches its
    // properties before the draw flags are set. The false leaves out the view test, since there is
    // no camera.
    pObject->Update(kFrame, false);
    EXPECT_LT(pAlpha->m_fAlpha, 1.0f) << "the object updates its properties";
    // An assert, because the next line reads entry 0 and an empty draw list has none.
    ASSERT_GT(pObject->GetNodeObj().GetEntryCount(), 0);
    EXPECT_NE(pObject->GetNodeObj().GetEntry(0)->GetFlags() & CGeometry::FLAG_ALPHA, 0u);
}

// --- flags and kinds ---

struct FlagCase
{
    // The user text of the model and the property kinds expected from it. The kinds must stand in
    // the order the property map yields them, since the vectors are compared element by element.
    const char* szText;
    std::vector<int32_t> kKinds;
};

TEST_F(MapObjectProps, TheUserFlagsChooseTheProperties)
{
    // "ca" and "cap" both give the alpha property but differ in the second one, while "cc" gives
    // the cap mesh without any fade. "table" names no property, yet the object still has a map, an
    // empty one.
    const FlagCase kCases[] = {
        {"ca", {CsGBObjProp::ALPHA, CsGBObjProp::ABV}},
        {"cap", {CsGBObjProp::ALPHA, CsGBObjProp::AV_CAP}},
        {"cc", {CsGBObjProp::AV_CAP}},
        {"thp", {CsGBObjProp::AV_TBP}},
        {"sd,5,1,2,a.wav", {CsGBObjProp::SOUND}},
        {"table", {}},
    };
    int32_t nID = 1;
    for (const FlagCase& kCase : kCases) {
        // Id and model name change with each case. The cache finds objects by id and models by
        // path, so a repeated one would bring back an earlier case's object or text.
        CsGBObject* pObject = Make(nID, WriteModel(("flags" + std::to_string(nID)).c_str(), kCase.szText));
        ASSERT_NE(pObject, nullptr) << kCase.szText;
        std::vector<int32_t> kKinds;
        ASSERT_NE(pObject->GetPropMap(), nullptr) << kCase.szText;
        // For each entry the map key must equal the property's own type, and the property must
        // point back to this object and its node.
        for (const auto& kEntry : *pObject->GetPropMap()) {
            kKinds.push_back(kEntry.first);
            EXPECT_EQ(kEntry.second->GetType(), kEntry.first);
            EXPECT_EQ(kEntry.second->GetOwner(), pObject);
            EXPECT_EQ(kEntry.second->GetNode(), pObject->GetNode());
        }
        EXPECT_EQ(kKinds, kCase.kKinds) << kCase.szText;
        ++nID;
    }
}

TEST_F(MapObjectProps, UnknownKindsGiveNoProperty)
{
    CsGBObject* pObject = Make(1, WriteModel("plain", "table"));
    // Both numbers lie outside the known kinds. The call must return null and also leave no entry
    // behind, which the empty map shows.
    EXPECT_EQ(pObject->AddProperty(0), nullptr);
    EXPECT_EQ(pObject->AddProperty(7), nullptr);
    ASSERT_NE(pObject->GetPropMap(), nullptr);
    EXPECT_TRUE(pObject->GetPropMap()->empty());
}

TEST_F(MapObjectProps, AddingAKindTwiceGivesTheFirstPropertyBack)
{
    CsGBObject* pObject = Make(1, WriteModel("plain", "table"));
    // Taken after the object is made, so that only the two AddProperty calls can change the count.
    // The second call must hand out the existing property: one slot is used, not two.
    const size_t nFree = g_pPropSoundPool->GetFreeCount();
    pObject->AddProperty(CsGBObjProp::SOUND);
    CsGBObjProp* pSecond = pObject->AddProperty(CsGBObjProp::SOUND);
    EXPECT_EQ(pObject->FindProperty(CsGBObjProp::SOUND), pSecond);
    EXPECT_EQ(g_pPropSoundPool->GetFreeCount(), nFree - 1);
}

// --- hidden meshes ---

struct HiddenCase
{
    const char* szLabel;
    const char* szText;
    int32_t nKind;
    // A function and not a ready list, so that the shapes are made when their case runs and go
    // straight into its model. Lambdas without captures convert to this pointer type.
    std::vector<NiAVObject*> (*fnChildren)();
    const char* szExpected; // null: no target
};

TEST_F(MapObjectProps, TheHiddenMeshesAreFoundByTheirOwnOrTheirParentsName)
{
    // The visible mesh stands before the hidden one where both have a fitting name, so a search by
    // name alone would pick the wrong one. The last case holds a hidden cap mesh, which must not
    // serve as a tbp target.
    const HiddenCase kCases[] = {
        {"a hidden cap mesh over a visible one", "cap", CsGBObjProp::AV_CAP,
         [] { return std::vector<NiAVObject*>{Triangle("capB"), Hidden("capA")}; }, "capA"},
        {"any hidden mesh under a cap node", "cc", CsGBObjProp::AV_CAP,
         [] { return std::vector<NiAVObject*>{Triangle("Box"), Node("capNode", {Hidden("x")})}; }, "x"},
        {"a visible mesh only", "cap", CsGBObjProp::AV_CAP,
         [] { return std::vector<NiAVObject*>{Triangle("capC")}; }, nullptr},
        {"a hidden tbp mesh", "thp", CsGBObjProp::AV_TBP,
         [] { return std::vector<NiAVObject*>{Triangle("tbpB"), Hidden("capA"), Hidden("tbpA")}; }, "tbpA"},
        {"a hidden mesh under a tbp node", "thp", CsGBObjProp::AV_TBP,
         [] { return std::vector<NiAVObject*>{Triangle("Box"), Node("tbpNode", {Hidden("y")})}; }, "y"},
        {"no tbp mesh at all", "thp", CsGBObjProp::AV_TBP,
         [] { return std::vector<NiAVObject*>{Triangle("Box"), Hidden("capA")}; }, nullptr},
    };
    int32_t nID = 1;
    for (const HiddenCase& kCase : kCases) {
        NiPointer<NiNode> spModel = Node("Scene Root");
        for (NiAVObject* pChild : kCase.fnChildren())
            spModel->AttachChild(pChild);
        CsGBObject* pObject = Make(nID, WriteScene(("hidden" + std::to_string(nID)).c_str(), kCase.szText, spModel));
        ASSERT_NE(pObject, nullptr) << kCase.szLabel;
        auto* pMesh = Property<CsGBObjProp_HiddenMesh>(pObject, kCase.nKind);
        // The property exists even where no mesh fits; a missing mesh shows as a null m_pTarget,
        // not as a missing property.
        ASSERT_NE(pMesh, nullptr) << kCase.szLabel;
        if (kCase.szExpected == nullptr) {
            EXPECT_EQ(pMesh->m_pTarget, nullptr) << kCase.szLabel;
        } else {
            ASSERT_NE(pMesh->m_pTarget, nullptr) << kCase.szLabel;
            EXPECT_STREQ(static_cast<const char*>(pMesh->m_pTarget->GetName()), kCase.szExpected) << kCase.szLabel;
            EXPECT_EQ(pMesh->m_pTarget, Find(pObject->GetNode(), kCase.szExpected)) << "the object's own copy";
        }
        ++nID;
    }
}

// --- bound volume ---

NiBoxBV* Box()
{
    // Extents are half lengths along the axes, so this box spans 20 by 40 by 60 around the origin.
    const float afExtents[3] = {10.0f, 20.0f, 30.0f};
    return new NiBoxBV(afExtents, NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), NiPoint3(0, 1, 0), NiPoint3(0, 0, 1));
}

TEST_F(MapObjectProps, TheBoundVolumeIsTheWorldVolumeOfTheCollisionData)
{
    CsGBObject* pObject = Make(1, WriteModel("walled", "ca", Box()));
    auto* pBound = Property<CsGBObjProp_ABV>(pObject, CsGBObjProp::ABV);
    ASSERT_NE(pBound, nullptr);
    auto* pData = NiTypeCastTo<NiCollisionData>(pObject->GetNode()->GetCollisionObject());
    ASSERT_NE(pData, nullptr);
    ASSERT_NE(pBound->m_pTarget, nullptr);
    // Compared by address: the property refers to the volume that the collision data holds. A copy
    // would not follow when that volume changes.
    EXPECT_EQ(pBound->m_pTarget, pData->GetWorldSpaceABV());
    EXPECT_EQ(pBound->m_pTarget->GetType(), NiBoundingVolume::BOX_BV);
}

TEST_F(MapObjectProps, APortalGetsABoundVolumeWithoutCaAndAModelWithoutCollisionDataNone)
{
    test::MessageBoxRecorder kBoxes; // the portal has no table record
    // The text "pt" has no "ca" in it, so the bound volume here comes from the object being a
    // portal.
    CsGBObject* pPortal = Make(CsGBObj_Portal::TOOL_OBJECT_ID + 1, WriteModel("gate", "pt", Box()));
    ASSERT_NE(pPortal, nullptr);
    auto* pBound = Property<CsGBObjProp_ABV>(pPortal, CsGBObjProp::ABV);
    ASSERT_NE(pBound, nullptr);
    EXPECT_NE(pBound->m_pTarget, nullptr);

    // Written without a volume, so there is no collision data to point to. The property is still
    // made, with a null target that its users must expect.
    CsGBObject* pBare = Make(2, WriteModel("bare", "ca"));
    auto* pNoVolume = Property<CsGBObjProp_ABV>(pBare, CsGBObjProp::ABV);
    ASSERT_NE(pNoVolume, nullptr);
    EXPECT_EQ(pNoVolume->m_pTarget, nullptr);
}

// --- sound ---

TEST_F(MapObjectProps, ASoundPlaysAtTheFirstUpdateAndThenEveryInterval)
{
    // Must stand before the first Update, because the property asks the global manager at that
    // moment.
    RecordingSoundMng kSounds;
    CsGBObject::sINFO kInfo;
    Record(kInfo, 1, WriteModel("fountain", "sd,5,2,30,water.wav"));
    // The position is set in the record by hand and CreateObject called directly, because Make
    // takes just an id and a path. The recorded play must carry this position.
    kInfo.afTranslate[0] = 10.0f;
    kInfo.afTranslate[1] = 20.0f;
    kInfo.afTranslate[2] = 30.0f;
    CsGBObject* pObject = g_ObjectResMng.CreateObject(kInfo);
    auto* pSound = Property<CsGBObjProp_Sound>(pObject, CsGBObjProp::SOUND);
    ASSERT_NE(pSound, nullptr);

    std::vector<int> kPlayedAt;
    // Twenty-four half-second updates make 12 s, room for three plays eleven updates apart. A
    // fourth would come at update 34.
    for (int nUpdate = 1; nUpdate <= 24; ++nUpdate) {
        // Comparing the size before and after tells which update asked for a play.
        const size_t nBefore = kSounds.m_kPlays.size();
        pSound->Update(0.5f, 0.0f);
        if (kSounds.m_kPlays.size() != nBefore)
            kPlayedAt.push_back(nUpdate);
    }
    // The timer must fall below zero: 5 s of half-second updates leave it at 0, the next one plays.
    EXPECT_EQ(kPlayedAt, (std::vector<int>{1, 12, 23}));
    ASSERT_FALSE(kSounds.m_kPlays.empty());
    const RecordingSoundMng::Play& kPlay = kSounds.m_kPlays[0];
    // The text names just "water.wav"; the property puts the map folder in front. The 2 and 30 of
    // the same text arrive as distances of 200 and 3000, a hundred times as large.
    EXPECT_EQ(kPlay.strFile, "Map\\water.wav");
    EXPECT_EQ(kPlay.x, 10.0f);
    EXPECT_EQ(kPlay.y, 20.0f);
    EXPECT_EQ(kPlay.z, 30.0f);
    EXPECT_EQ(kPlay.fMin, 200.0f);
    EXPECT_EQ(kPlay.fMax, 3000.0f);
}

TEST_F(MapObjectProps, WithoutASoundManagerOrAFileNothingPlays)
{
    CsGBObject* pObject = Make(1, WriteModel("fountain", "sd,5,2,30,water.wav"));
    auto* pSound = Property<CsGBObjProp_Sound>(pObject, CsGBObjProp::SOUND);
    ASSERT_NE(pSound, nullptr);
    pSound->Update(0.5f, 0.0f);
    // The timer stays at its start value, so the first update after a manager appears can play at
    // once.
    EXPECT_EQ(pSound->m_fTimer, 0.0f) << "without a manager the timer does not run";

    RecordingSoundMng kSounds;
    pSound->szFile[0] = '\0';
    // Thirty half-second updates are 15 s, three times the interval of 5 s, so the silence comes
    // from the empty file name and not from a waiting timer.
    for (int i = 0; i < 30; ++i)
        pSound->Update(0.5f, 0.0f);
    EXPECT_TRUE(kSounds.m_kPlays.empty());
}

// --- actor ---

TEST_F(MapObjectProps, AnActorIsMadeFromTheKfmBesideTheModelAndAimsAtSequenceOne)
{
    // The list gives the sequence ids written into the KFM. Id 1 is among them, so the new actor
    // gets it as its target without a call from the test.
    CsGBObject* pObject = Make(1, WriteActor("door", {0, 1}));
    ASSERT_NE(pObject, nullptr);
    auto* pActor = Property<CsGBObjProp_Actor>(pObject, CsGBObjProp::ACTOR);
    ASSERT_NE(pActor, nullptr);
    ASSERT_NE(pActor->spActor, nullptr);
    EXPECT_EQ(pActor->spActor->GetTargetID(), 1);
    EXPECT_STREQ(pActor->szName, "door");
    // The cast brings both sides to one pointer type. If the manager kept another target, the
    // animation would move nodes that this object doesn't draw.
    EXPECT_EQ(pActor->spActor->GetControllerManager()->GetTarget(), static_cast<NiObjectNET*>(pObject->GetNode()))
        << "re-attached to the object's own node";
}

TEST_F(MapObjectProps, AnActorWithoutSequenceOneKeepsItsTarget)
{
    // Sequence 1 is left out, so the actor is made but its target remains at NO_SEQUENCE instead
    // of falling back to 0 or 2.
    CsGBObject* pObject = Make(1, WriteActor("door", {0, 2}));
    auto* pActor = Property<CsGBObjProp_Actor>(pObject, CsGBObjProp::ACTOR);
    ASSERT_NE(pActor->spActor, nullptr);
    EXPECT_EQ(pActor->spActor->GetTargetID(), NiKfmActor::NO_SEQUENCE);
}

TEST_F(MapObjectProps, AMissingKfmLeavesNoActorAndUpdatesRunWithoutOne)
{
    // With no sequences there is no KFM to load. The property is still made and keeps its name;
    // spActor alone stays null.
    CsGBObject* pObject = Make(1, WriteActor("door", {}));
    ASSERT_NE(pObject, nullptr);
    auto* pActor = Property<CsGBObjProp_Actor>(pObject, CsGBObjProp::ACTOR);
    ASSERT_NE(pActor, nullptr);
    EXPECT_EQ(pActor->spActor, nullptr);
    EXPECT_STREQ(pActor->szName, "door");
    // Both calls must pass over the null actor. That the object is marked as drawn afterwards
    // shows its update ran to the end.
    pObject->Update(0.1f, false);
    pActor->SetTargetAnimation(1);
    EXPECT_EQ(pObject->m_bDrawn, 1);
}

TEST_F(MapObjectProps, SetTargetAnimationTakesOnlyKnownIdsOtherThanTheTarget)
{
    CsGBObject* pObject = Make(1, WriteActor("door", {0, 1}));
    auto* pActor = Property<CsGBObjProp_Actor>(pObject, CsGBObjProp::ACTOR);
    ASSERT_NE(pActor->spActor, nullptr);
    // The steps share one actor, so each row starts from the target that the row before it left
    // and their order matters. The second column is the target after the call.
    const std::pair<int32_t, int32_t> kSteps[] = {
        {1, 1},                                          // the current target: nothing
        {7, 1},                                          // unknown: nothing
        {NiKfmActor::NO_SEQUENCE, NiKfmActor::NO_SEQUENCE}, // -2: taken
        {0, 0},                                          // known: taken
    };
    for (const auto& [nAsked, nTarget] : kSteps) {
        pActor->SetTargetAnimation(nAsked);
        EXPECT_EQ(pActor->spActor->GetTargetID(), nTarget) << nAsked;
    }
}

TEST_F(MapObjectProps, TheKfmPathReplacesTheLastFourCharactersWithinItsSize)
{
    char szOut[CsGBObjProp_Actor::KFM_PATH_SIZE];
    EXPECT_TRUE(CsGBObjProp_Actor::MakeKfmPath("Map\\door.nif", szOut));
    EXPECT_STREQ(szOut, "Map\\door.kfm");
    // Three characters cannot give up four, so the function must refuse before it counts back from
    // the end.
    EXPECT_FALSE(CsGBObjProp_Actor::MakeKfmPath("nif", szOut)) << "shorter than the extension";
    // 255 characters plus ".nif" are 259, and the terminator makes 260, which just fits. One
    // character more needs 261 and is refused.
    EXPECT_TRUE(CsGBObjProp_Actor::MakeKfmPath((std::string(255, 'a') + ".nif").c_str(), szOut));
    EXPECT_FALSE(CsGBObjProp_Actor::MakeKfmPath((std::string(256, 'a') + ".nif").c_str(), szOut))
        << "no room for the terminator";
}

} // namespace
