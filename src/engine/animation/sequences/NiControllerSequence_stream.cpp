// A controller sequence's entries built from controllers, its NIF stream forms (with the
// conversion of the oldest files after linking) and cloning.
#include "engine/animation/sequences/NiControllerSequence.h"

#include "engine/animation/sequences/NiControllerManager.h"
#include "engine/main/scene/NiAVObject.h"
#include "engine/main/object/NiCloneContext.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/object/NifVersion.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// Entry i of m_kEntries, target ID i and the five palette offsets from i * 5 belong together
// throughout. Loading runs in three steps: LoadFromStream reads the fields and notes some links by
// ID, ResolveLinks takes those links in the same order, and CompleteLoad turns palette offsets
// into texts and rebuilds old entries from their controllers. SaveToStream writes a single layout
// without version branches. Cloning has two steps: CreateClone builds and registers the copy, then
// CloneFixup points it at the copies of related objects.
constexpr uint32_t VERSION_NO_BLEND_LINK = NifPackVersion(10, 1, 0, 111);   // the old per-entry link and value go
constexpr uint32_t VERSION_PALETTE_IDS = NifPackVersion(10, 1, 0, 113);     // target IDs as palette offsets
constexpr uint32_t VERSION_NO_PHASE = NifPackVersion(10, 3, 0, 1);          // the ignored float goes
constexpr uint32_t VERSION_NO_PLAY_BYTE = NifPackVersion(10, 1, 0, 107);    // the ignored byte goes
constexpr uint32_t VERSION_EXTRA_WORD = NifPackVersion(20, 3, 0, 8);
// The old layout stores no growth step. Conversion needs one above zero, because a controller with
// several interpolators takes several entries where the file had one.
constexpr uint32_t OLD_LAYOUT_GROW_BY = 12;
// Marks a text that has no place in the palette. It is also the fill value, so an offset that was
// not read ends as an empty text.
constexpr uint32_t NO_OFFSET = 0xFFFFFFFF;
constexpr size_t TARGET_TEXT_MAX = 259;
constexpr char PROPERTY_MARKER[] = "PROP";

// The fewest bytes an entry takes in the file: the old layout's name length and controller link;
// the newer ones' two links and five 4-byte texts (lengths, offsets or indexes).
constexpr uint32_t OLD_ENTRY_BYTES = 8;
constexpr uint32_t ENTRY_BYTES = 28;

// The range is half open: below it texts are stored inline, from its upper end on as shared
// strings. The reading of offsets and the allocation of room for them both depend on this one
// test.
bool IsPaletteVersion(uint32_t version)
{
    return version >= VERSION_PALETTE_IDS && version < NIF_VERSION_20_1_0_1;
}

} // namespace

// --- building entries ---

int NiControllerSequence::AddInterpolator(NiInterpolator* interpolator, const TargetID& id)
{
    if (!interpolator) {
        return -1;
    }
    uint32_t index = 0;
    // The first entry without an interpolator is reused before the arrays grow.
    while (index < m_kEntries.size() && m_kEntries[index].m_spInterpolator) {
        ++index;
    }
    if (index == m_kEntries.size()) {
        // A growth step of zero makes the entry count fixed, and a full sequence then refuses the
        // interpolator.
        if (m_uiArrayGrowBy == 0) {
            return -1;
        }
        m_kEntries.resize(m_kEntries.size() + m_uiArrayGrowBy);
        // Both arrays must keep the same length, since one index addresses an entry and its target
        // ID.
        m_kTargetIDs.resize(m_kEntries.size());
    }
    m_kEntries[index].m_spInterpolator = interpolator;
    m_kTargetIDs[index] = id;
    return static_cast<int>(index);
}

// Adds one entry for each non-null interpolator of the controller. If the entries run out midway
// it returns false, and those already added stay.
bool NiControllerSequence::AddControllerInterpolators(const char* targetText, NiInterpController* controller)
{
    if (!targetText || !controller || std::strlen(targetText) > TARGET_TEXT_MAX) {
        return false;
    }
    // An object name alone, or "name\nmarker\nproperty type".
    const std::string text(targetText);
    // "Lamp" gives just an object name; "Lamp\nPROP\nNiMaterialProperty" gives the object name
    // "Lamp" and the property type "NiMaterialProperty".
    std::string objectName = text;
    NiSharedString propertyType;
    const size_t firstBreak = text.find('\n');
    if (firstBreak != std::string::npos) {
        const size_t secondBreak = text.find('\n', firstBreak + 1);
        if (secondBreak == std::string::npos) {
            return false;  // a marker line needs its property line
        }
        objectName = text.substr(0, firstBreak);
        // A different marker is no error: its third line is ignored and the object name alone
        // identifies the target.
        if (text.compare(firstBreak + 1, secondBreak - firstBreak - 1, PROPERTY_MARKER) == 0) {
            propertyType = text.substr(secondBreak + 1).c_str();
        }
    }

    const uint16_t count = controller->CountInterpolators();
    for (uint16_t i = 0; i < count; ++i) {
        NiInterpolator* interpolator = controller->InterpolatorAt(i);
        if (!interpolator) {
            continue;  // nothing to play in this slot
        }
        // The controller's type and key are the same for all its entries; the interpolator name
        // tells them apart.
        TargetID id;
        id.m_kAVObjectName = objectName.c_str();
        id.m_kPropertyType = propertyType;
        id.m_kCtlrType = controller->GetType()->GetName();
        id.m_kCtlrID = controller->GetControllerKey();
        id.m_kInterpolatorID = controller->InterpolatorNameAt(i);
        const int index = AddInterpolator(interpolator, id);
        if (index < 0) {
            return false;
        }
        m_kEntries[static_cast<uint32_t>(index)].m_spInterpCtlr = controller;
    }
    return true;
}

bool NiControllerSequence::AddController(const char* targetText, NiTimeController* controller)
{
    // The cast yields null for a null controller as well as for one of another kind, so a single
    // test refuses both.
    auto* interpController = NiTypeCastTo<NiInterpController>(controller);
    if (!targetText || !interpController) {
        return false;
    }
    // The sequence's cycle type is shifted to its place in the controller's flags and masked, so
    // it cannot spill into neighbouring bits.
    const uint16_t cycleBits =
        static_cast<uint16_t>(m_uiCycleType << NiTimeController::CYCLETYPE_POS) & NiTimeController::CYCLETYPE_MASK;
    uint16_t flags = static_cast<uint16_t>(interpController->GetFlags() & ~NiTimeController::CYCLETYPE_MASK);
    // The controller itself is changed: it takes the sequence's cycle type and frequency and loses
    // its direction bits, and this stays so even if adding its entries fails afterwards.
    flags = static_cast<uint16_t>((flags | cycleBits) & ~NiTimeController::DIRECTION_MASK);
    interpController->SetFlags(flags);
    interpController->SetFrequency(m_fFrequency);
    return AddControllerInterpolators(targetText, interpController);
}

// --- streams ---

void NiControllerSequence::LoadTargetID(NifStream& stream, TargetID& id, uint32_t* paletteOffsets)
{
    // The order of this table is the order in the file. ResolvePaletteTexts uses the same order to
    // match offsets to texts, and SaveToStream writes it.
    NiSharedString* texts[] = {&id.m_kAVObjectName, &id.m_kPropertyType, &id.m_kCtlrType, &id.m_kCtlrID,
                               &id.m_kInterpolatorID};
    const uint32_t version = stream.GetFileVersion();
    if (version < VERSION_PALETTE_IDS) {
        for (NiSharedString* text : texts) {
            stream.ReadString(*text);
        }
    } else if (IsPaletteVersion(version)) {
        // The link has to be consumed here even though its result is dropped, or the offsets would
        // be read from the wrong place.
        stream.ReadLinkedObject();  // the palette is named once more at the end of the block
        // Just the raw offsets are kept for now; CompleteLoad resolves them once the palette is
        // available.
        stream.ReadArray(paletteOffsets, 5);
    } else {
        for (NiSharedString* text : texts) {
            stream.ReadSharedString(*text);
        }
    }
}

// The old form holds names and links but no times, cycle type or frequency; ConvertOldEntries
// derives those from the controllers later.
void NiControllerSequence::LoadOldLayout(NifStream& stream)
{
    stream.ReadString(m_kName);
    stream.ReadString(m_kAccumRootName);
    stream.ReadLinkId();  // text keys
    uint32_t count = 0;
    if (!stream.ReadCount(count, OLD_ENTRY_BYTES)) {
        return;
    }
    // ResolveLinks later takes one controller link per entry, so the number of entries must equal
    // the number of link IDs read below.
    AllocateEntries(count, OLD_LAYOUT_GROW_BY);
    for (uint32_t i = 0; i < count; ++i) {
        stream.ReadString(m_kTargetIDs[i].m_kAVObjectName);
        stream.ReadLinkId();  // the controller
    }
}

void NiControllerSequence::LoadFromStream(NifStream& stream)
{
    NiObject::LoadFromStream(stream);
    // Arms CompleteLoad, which does its work once per load.
    m_bLoadPending = true;
    const uint32_t version = stream.GetFileVersion();
    if (version < NIF_VERSION_10_1_0_104) {
        LoadOldLayout(stream);
        return;
    }

    stream.ReadSharedString(m_kName);
    uint32_t count = 0;
    if (!stream.ReadCount(count, ENTRY_BYTES)) {
        return;
    }
    uint32_t growBy = 0;
    stream.Read(growBy);
    AllocateEntries(count, growBy);
    if (IsPaletteVersion(version)) {
        // Five offsets per entry, prefilled so that entries left unread by an early stop do not
        // hold arbitrary offsets.
        m_kPaletteOffsets.assign(static_cast<size_t>(count) * 5, NO_OFFSET);
    }
    for (uint32_t i = 0; i < count && !stream.HasReadError(); ++i) {
        InterpolatorEntry& entry = m_kEntries[i];
        NiObject* interpolator = stream.ReadLinkedObject();
        NiObject* controller = stream.ReadLinkedObject();
        // The links come from the file, so the kinds must be checked before the static casts
        // below. A null link is allowed and leaves the member empty.
        if ((interpolator && !NiIsKindOf(NiInterpolator::ms_kRTTI, interpolator)) ||
            (controller && !NiIsKindOf(NiInterpController::ms_kRTTI, controller))) {
            stream.SetReadError("a sequence entry names an object that is not an interpolator or its controller.");
            return;
        }
        entry.m_spInterpolator = static_cast<NiInterpolator*>(interpolator);
        entry.m_spInterpCtlr = static_cast<NiInterpController*>(controller);
        // These values are read and dropped to keep the following fields in position.
        if (version < VERSION_NO_BLEND_LINK) {
            stream.ReadLinkedObject();
            uint16_t ignored = 0;
            stream.Read(ignored);
        }
        // Entry 2, for example, gets the slots 10 to 14. Outside the palette versions the array is
        // empty and LoadTargetID does not use the pointer.
        LoadTargetID(stream, m_kTargetIDs[i], m_kPaletteOffsets.empty() ? nullptr : &m_kPaletteOffsets[i * 5]);
    }

    stream.Read(m_fSeqWeight);
    // This ID and the owner's below are resolved later in this order, text keys first.
    stream.ReadLinkId();  // text keys
    stream.Read(m_uiCycleType);
    stream.Read(m_fFrequency);
    if (version < VERSION_NO_PHASE) {
        float ignored = 0.0f;
        stream.Read(ignored);
    }
    stream.Read(m_fBeginKeyTime);
    stream.Read(m_fEndKeyTime);
    if (version < VERSION_NO_PLAY_BYTE) {
        uint8_t ignored = 0;
        stream.Read(ignored);
    }
    stream.ReadLinkId();  // owner
    stream.ReadSharedString(m_kAccumRootName);
    if (version >= VERSION_EXTRA_WORD) {
        stream.Read(m_uiExtraWord);
    }
    if (IsPaletteVersion(version)) {
        NiObject* palette = stream.ReadLinkedObject();
        if (palette && !NiIsKindOf(NiStringPalette::ms_kRTTI, palette)) {
            stream.SetReadError("a sequence's string palette link names another kind of object.");
            return;
        }
        // The palette is held until CompleteLoad has copied the texts out of it.
        m_spStringPalette = static_cast<NiStringPalette*>(palette);
    }
}

void NiControllerSequence::ResolveLinks(NifStream& stream)
{
    NiObject::ResolveLinks(stream);
    // Links must be taken in the order in which loading read their IDs: text keys first, then
    // either the old layout's controllers or the owner. Taking one too many or too few would shift
    // all that follow.
    NiObject* keys = stream.GetNextLinkedObject();
    if (keys && !NiIsKindOf(NiTextKeyExtraData::ms_kRTTI, keys)) {
        stream.SetReadError("a sequence's text-key link names another kind of object.");
        return;
    }
    m_spTextKeys = static_cast<NiTextKeyExtraData*>(keys);

    // Newer files need no step for controllers here, because LoadFromStream has already set them
    // on the entries.
    if (stream.GetFileVersion() < NIF_VERSION_10_1_0_104) {
        for (InterpolatorEntry& entry : m_kEntries) {
            NiObject* controller = stream.GetNextLinkedObject();
            if (controller && !NiIsKindOf(NiInterpController::ms_kRTTI, controller)) {
                stream.SetReadError("a sequence entry's controller link names another kind of object.");
                return;
            }
            entry.m_spInterpCtlr = static_cast<NiInterpController*>(controller);
        }
        return;
    }
    NiObject* owner = stream.GetNextPlainLinkedObject();
    if (owner && !NiIsKindOf(NiControllerManager::ms_kRTTI, owner)) {
        stream.SetReadError("a sequence's owner is not a controller manager.");
        return;
    }
    if (!m_pkOwner) {  // a manager whose links came first has taken the sequence in already
        m_pkOwner = static_cast<NiControllerManager*>(owner);
    }
}

void NiControllerSequence::ResolvePaletteTexts(NifStream& stream)
{
    // The caller makes sure that there is a palette.
    const char* buffer = m_spStringPalette->GetBuffer();
    const uint32_t end = m_spStringPalette->GetEndOffset();
    // The second condition asks for all five offsets of the entry: with 10 offsets, entry 1 ends
    // at index 9 and is resolved, while entry 2 would need index 14 and ends the loop.
    for (size_t i = 0; i < m_kTargetIDs.size() && i * 5 + 4 < m_kPaletteOffsets.size(); ++i) {
        TargetID& id = m_kTargetIDs[i];
        NiSharedString* texts[] = {&id.m_kAVObjectName, &id.m_kPropertyType, &id.m_kCtlrType, &id.m_kCtlrID,
                                   &id.m_kInterpolatorID};
        for (size_t k = 0; k < 5; ++k) {
            const uint32_t offset = m_kPaletteOffsets[i * 5 + k];
            if (offset == NO_OFFSET) {
                texts[k]->Release();
                continue;
            }
            // The offset comes from the file: it must start a text that ends inside the palette.
            if (!buffer || offset >= end || !std::memchr(buffer + offset, 0, end - offset)) {
                stream.SetReadError("a sequence's target name lies outside its string palette.");
                return;
            }
            *texts[k] = buffer + offset;
        }
    }
}

void NiControllerSequence::ConvertOldEntries()
{
    // The range starts inverted, so the first controller replaces both ends. Controllers running
    // 0.5 to 2 and 0 to 1.5 together give 0 to 2.
    m_fBeginKeyTime = FLT_MAX;
    m_fEndKeyTime = -FLT_MAX;
    for (const InterpolatorEntry& entry : m_kEntries) {
        if (NiInterpController* controller = entry.m_spInterpCtlr) {
            m_fBeginKeyTime = std::min(m_fBeginKeyTime, controller->GetBeginKeyTime());
            m_fEndKeyTime = std::max(m_fEndKeyTime, controller->GetEndKeyTime());
        }
    }
    // Both ends untouched means that no controller set them, and the clip gets an empty range at
    // 0.
    if (m_fBeginKeyTime == FLT_MAX && m_fEndKeyTime == -FLT_MAX) {
        m_fBeginKeyTime = 0.0f;
        m_fEndKeyTime = 0.0f;
    }

    // Take every (name, controller) pair out, then rebuild the entries from the controllers.
    std::vector<std::pair<NiSharedString, NiInterpControllerPtr>> kept;
    kept.reserve(m_kEntries.size());
    for (size_t i = 0; i < m_kEntries.size(); ++i) {
        // The pair is taken before the entry is cleared, so the controller stays referenced while
        // its entry is empty. Clearing is needed because AddInterpolator fills the first entry
        // without an interpolator.
        kept.emplace_back(m_kTargetIDs[i].m_kAVObjectName, m_kEntries[i].m_spInterpCtlr);
        m_kTargetIDs[i].Clear();
        m_kEntries[i].Clear();
    }
    bool first = true;
    for (const auto& [name, controller] : kept) {
        if (!controller) {
            continue;
        }
        // This must come before AddController, which writes the sequence's cycle type and
        // frequency into the controller. Later controllers therefore take over the values of the
        // first.
        if (first) {
            // The clip plays as its first controller did; reverse is no sequence cycle type.
            const uint16_t cycle = controller->GetCycleType();
            m_uiCycleType = (cycle == LOOP || cycle == CLAMP) ? static_cast<uint32_t>(cycle) : static_cast<uint32_t>(LOOP);
            m_fFrequency = controller->GetFrequency();
            first = false;
        }
        // A missing name is passed as empty text, since a null text would be refused and the
        // controller lost.
        AddController(name.IsNull() ? "" : name.CStr(), controller);
    }
}

void NiControllerSequence::CompleteLoad(NifStream& stream)
{
    if (!m_bLoadPending) {
        return;  // completed already (by the owning manager, before binding)
    }
    // Cleared before the work starts, so a second call returns at once, even after a load that
    // failed.
    m_bLoadPending = false;
    NiObject::CompleteLoad(stream);
    // The texts must be resolved before the palette is released and the offsets are dropped.
    if (m_spStringPalette) {
        ResolvePaletteTexts(stream);
        m_spStringPalette = nullptr;
    }
    m_kPaletteOffsets.clear();
    m_kPaletteOffsets.shrink_to_fit();
    // A bad palette offset also ends here, so neither the conversion nor the owner check runs on a
    // failed load.
    if (stream.HasReadError()) {
        return;
    }
    if (stream.GetFileVersion() < NIF_VERSION_10_1_0_104) {
        ConvertOldEntries();
    }
    // The owner link of the file counts only when that manager holds the sequence.
    if (m_pkOwner) {
        // Losing the owner has an effect beyond this member: cloning treats a sequence without one
        // as self-contained and copies its controllers too.
        bool held = false;
        for (uint32_t i = 0; i < m_pkOwner->GetSequenceCount() && !held; ++i) {
            held = m_pkOwner->GetSequenceAt(i) == this;
        }
        if (!held) {
            m_pkOwner = nullptr;
        }
    }
}

// The field order must stay in step with what LoadFromStream reads from VERSION_EXTRA_WORD on:
// shared strings, no dropped values, and the extra word at the end.
void NiControllerSequence::SaveToStream(NifStream& stream)
{
    NiObject::SaveToStream(stream);
    stream.WriteSharedString(m_kName);
    stream.Write(GetEntryCount());
    stream.Write(m_uiArrayGrowBy);
    for (size_t i = 0; i < m_kEntries.size(); ++i) {
        stream.WriteLinkId(m_kEntries[i].m_spInterpolator);
        stream.WriteLinkId(m_kEntries[i].m_spInterpCtlr);
        const TargetID& id = m_kTargetIDs[i];
        stream.WriteSharedString(id.m_kAVObjectName);
        stream.WriteSharedString(id.m_kPropertyType);
        stream.WriteSharedString(id.m_kCtlrType);
        stream.WriteSharedString(id.m_kCtlrID);
        stream.WriteSharedString(id.m_kInterpolatorID);
    }
    stream.Write(m_fSeqWeight);
    stream.WriteLinkId(m_spTextKeys);
    stream.Write(m_uiCycleType);
    stream.Write(m_fFrequency);
    stream.Write(m_fBeginKeyTime);
    stream.Write(m_fEndKeyTime);
    stream.WriteLinkId(m_pkOwner);
    stream.WriteSharedString(m_kAccumRootName);
    stream.Write(m_uiExtraWord);
}

// --- cloning ---

NiObject* NiControllerSequence::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiControllerSequence();
    // Registered before the interpolators are cloned, so a lookup of this sequence already finds
    // the copy. CloneFixup relies on the same registration.
    context.RegisterClone(this, copy);
    copy->m_kName = m_kName;
    copy->AllocateEntries(GetEntryCount(), m_uiArrayGrowBy);
    for (size_t i = 0; i < m_kEntries.size(); ++i) {
        const InterpolatorEntry& source = m_kEntries[i];
        InterpolatorEntry& target = copy->m_kEntries[i];
        if (source.m_spInterpolator) {
            target.m_spInterpolator = static_cast<NiInterpolator*>(source.m_spInterpolator->CreateClone(context));
            // Without an owner the sequence brings its controllers along as new copies. With one,
            // just the blend index is taken here, and CloneFixup sets the controller and the blend
            // interpolator.
            if (!m_pkOwner) {
                if (source.m_spInterpCtlr) {
                    target.m_spInterpCtlr = static_cast<NiInterpController*>(source.m_spInterpCtlr->CreateClone(context));
                }
            } else {
                target.m_ucBlendIdx = source.m_ucBlendIdx;
            }
        }
        copy->m_kTargetIDs[i] = m_kTargetIDs[i];
    }
    copy->m_fSeqWeight = m_fSeqWeight;
    // The text keys are shared with the original, not cloned. The play state and the clock are not
    // carried over here.
    copy->m_spTextKeys = m_spTextKeys;
    copy->m_uiCycleType = m_uiCycleType;
    copy->m_fFrequency = m_fFrequency;
    copy->m_fBeginKeyTime = m_fBeginKeyTime;
    copy->m_fEndKeyTime = m_fEndKeyTime;
    copy->m_kAccumRootName = m_kAccumRootName;
    copy->m_uiExtraWord = m_uiExtraWord;
    return copy;
}

namespace {

// The object's copy in this operation, else the object itself.
template <class T>
T* CopyOrSame(NiCloneContext& context, T* object)
{
    NiObject* copy = object ? context.FindClone(object) : nullptr;
    // Null stays null. The cast relies on a copy having the same type as its original.
    return copy ? static_cast<T*>(copy) : object;
}

} // namespace

void NiControllerSequence::CloneFixup(NiCloneContext& context)
{
    NiObject::CloneFixup(context);
    auto* copy = static_cast<NiControllerSequence*>(context.FindClone(this));
    // Without a separate copy in this context there is nothing to repoint.
    if (!copy || copy == this) {
        return;
    }
    for (size_t i = 0; i < m_kEntries.size(); ++i) {
        const InterpolatorEntry& source = m_kEntries[i];
        InterpolatorEntry& target = copy->m_kEntries[i];
        if (!source.m_spInterpolator) {
            continue;
        }
        if (!m_pkOwner) {
            // Fixup is called on the original, which looks up its own copy, just as this method
            // does.
            source.m_spInterpolator->CloneFixup(context);
            if (source.m_spInterpCtlr) {
                source.m_spInterpCtlr->CloneFixup(context);
            }
            continue;
        }
        // An active sequence has handed its interpolators to the blends in JoinBlends, so the copy
        // takes the interpolator copy registered in the context. If there is none, it keeps the
        // one from CreateClone.
        if (m_eState == INACTIVE) {
            source.m_spInterpolator->CloneFixup(context);
        } else if (NiObject* interpolatorCopy = context.FindClone(source.m_spInterpolator)) {
            target.m_spInterpolator = static_cast<NiInterpolator*>(interpolatorCopy);
        }
        // The type is spelled out because it cannot be deduced from a smart pointer.
        target.m_spInterpCtlr = CopyOrSame<NiInterpController>(context, source.m_spInterpCtlr);
        target.m_pkBlendInterp = CopyOrSame(context, source.m_pkBlendInterp);
    }
    // An owner, partner or accumulation root that was not cloned along stays shared with the
    // original.
    copy->m_pkOwner = CopyOrSame(context, m_pkOwner);
    copy->m_pkPartner = CopyOrSame(context, m_pkPartner);
    copy->m_pkAccumRoot = CopyOrSame(context, m_pkAccumRoot);
}
