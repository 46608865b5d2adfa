// Opening a KFM file (header line, form and byte order) and its binary form (1.2.0.0 to 2.2.0.0).
// Every count and string length is checked against the bytes the file still holds before anything
// is built from it.
#include "engine/animation/sequences/NiKfmFile.h"

#include "engine/system/EngineFile.h"
#include "engine/system/EnginePath.h"
#include "engine/system/EngineString.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr uint32_t VERSION_TEXT_FORM_BELOW = NiKfmFile::MakeVersion(1, 2, 0, 0);
constexpr uint32_t VERSION_NEWEST = NiKfmFile::MakeVersion(2, 2, 0, 0);
// Each constant from here on is the first version with the changed layout, so `<` selects the
// older form and `>=` the newer one.
constexpr uint32_t VERSION_SYNC_ID = NiKfmFile::MakeVersion(1, 2, 1, 0);
constexpr uint32_t VERSION_DEFAULTS = NiKfmFile::MakeVersion(1, 2, 2, 0);
constexpr uint32_t VERSION_NO_PREFIXES = NiKfmFile::MakeVersion(1, 2, 3, 0);
constexpr uint32_t VERSION_CHAIN_COUNT = NiKfmFile::MakeVersion(1, 2, 4, 0);
constexpr uint32_t VERSION_NO_SEQUENCE_NAME = NiKfmFile::MakeVersion(1, 2, 5, 0);
constexpr uint32_t VERSION_BYTE_ORDER = NiKfmFile::MakeVersion(1, 2, 6, 0);

// Sticky-failure reader over the file: after the first short read or impossible count every read
// gives zero and Failed() stays true.
class BinaryReader {
public:
    explicit BinaryReader(NiBufferedFile& file) : m_kFile(file), m_uiSize(file.GetFileSize()) {}

    bool Failed() const { return m_bFailed; }

    uint32_t BytesLeft() const
    {
        const uint32_t position = m_kFile.GetPosition();
        // A position at or past the end gives 0; a plain subtraction would wrap to a huge unsigned
        // number and let the length checks pass.
        return position < m_uiSize ? m_uiSize - position : 0;
    }

    // Zero is also a valid value, so callers must ask Failed() before they store what they read.
    // Because failure is sticky, they can do that once after a group of reads.
    int32_t Int()
    {
        int32_t value = 0;
        if (!m_bFailed && m_kFile.Read4(&value) != 4) {
            Fail();
            value = 0;
        }
        return m_bFailed ? 0 : value;
    }

    float Float()
    {
        float value = 0.0f;
        if (!m_bFailed && m_kFile.Read4(&value) != 4) {
            Fail();
        }
        return m_bFailed ? 0.0f : value;
    }

    uint8_t Byte()
    {
        uint8_t value = 0;
        if (!m_bFailed && m_kFile.ReadBytes(&value, 1) != 1) {
            Fail();
        }
        return m_bFailed ? 0 : value;
    }

    // A length-prefixed string; false for none. Lengths of 1024 or more, or beyond the file, fail.
    bool String(std::string& text)
    {
        // Callers reuse the same strings from record to record, so old text must not survive a
        // missing or failed string.
        text.clear();
        const int32_t length = Int();
        // A length of zero or less counts as no string and is not a failure; the false returned
        // here needs Failed() to tell the two apart.
        if (m_bFailed || length <= 0) {
            return false;
        }
        // Both limits are checked before the read: the first keeps the bytes inside the buffer
        // below, the second catches a length the file cannot satisfy.
        if (static_cast<uint32_t>(length) > NiKfmFile::MAX_STRING_BYTES ||
            static_cast<uint32_t>(length) > BytesLeft()) {
            Fail();
            return false;
        }
        char buffer[NiKfmFile::MAX_STRING_BYTES + 1];
        if (m_kFile.ReadBytes(buffer, static_cast<unsigned int>(length)) != static_cast<unsigned int>(length)) {
            Fail();
            return false;
        }
        // The length is passed because the buffer has no terminator.
        text.assign(buffer, static_cast<size_t>(length));
        return true;
    }

    // A count of records of at least `minimumBytes` each; fails when the file cannot hold them.
    uint32_t Count(uint32_t minimumBytes)
    {
        const int32_t count = Int();
        if (m_bFailed || count <= 0) {
            return 0;
        }
        // Multiplied in 64 bits, since 2147483647 records of 24 bytes would overflow 32 bits and
        // could seem to fit. With 100 bytes left and 8 per record, 12 records pass (96) and 13
        // fail (104).
        if (static_cast<uint64_t>(count) * minimumBytes > BytesLeft()) {
            Fail();
            return 0;
        }
        return static_cast<uint32_t>(count);
    }

    void Fail() { m_bFailed = true; }

private:
    NiBufferedFile& m_kFile;
    uint32_t m_uiSize;
    bool m_bFailed = false;
};

// Standardises a stored path, drops the leading separator older writers put in front and adds the
// prefix. False when the result is longer than a path may be.
bool PreparePath(std::string& path, const std::string& prefix, uint32_t version)
{
    // A missing path stays missing; adding the prefix would turn it into a path that names only a
    // folder or nothing.
    if (path.empty()) {
        return true;
    }
    if (path.size() > NiKfmFile::MAX_PATH_CHARS) {
        return false;
    }
    char buffer[NiKfmFile::MAX_PATH_CHARS + 1];
    EngineStrcpy(buffer, sizeof(buffer), path.c_str());
    // Runs before the tests below, which look for backslashes only.
    StandardizePath(buffer);
    const char* start = buffer;
    if (version < VERSION_NEWEST) {
        if (start[0] == '\\' && start[1] == '\\') {
            // Two leading backslashes are removed only when no other follows: \\a.nif becomes
            // a.nif, while \\host\share\a.nif is a network path and keeps them.
            if (!std::strchr(start + 2, '\\')) {
                start += 2;
            }
        } else if (start[0] == '\\') {
            start += 1;
        }
    }
    // Joined without a separator, so the prefix has to end in its own. The length is checked again
    // because two parts that each fit can be too long together, such as 200 and 80 characters.
    path = prefix + start;
    return path.size() <= NiKfmFile::MAX_PATH_CHARS;
}

// Turns an empty string into null, which the description uses for "none". The pointer is valid
// only until the string is next changed, so it is passed straight to a builder.
const char* TextOrNull(const std::string& text)
{
    return text.empty() ? nullptr : text.c_str();
}

} // namespace

uint32_t NiKfmFile::ParseVersion(const char* text)
{
    uint32_t version = 0;
    int part = 0;
    const char* pos = text;
    while (part < 4) {
        const uint32_t value = static_cast<uint32_t>(std::strtoul(pos, nullptr, 10));
        version |= value << (8 * (3 - part));
        ++part;
        const char* dot = std::strchr(pos, '.');
        if (!dot) {
            break;
        }
        pos = dot + 1;
    }
    return version;
}

uint32_t NiKfmFile::ReadFile(const char* path)
{
    // A longer path would not fit the buffer below, so it is reported as a file that cannot be
    // opened.
    if (!path || std::strlen(path) > MAX_PATH_CHARS) {
        return KFM_ERR_FILE_OPEN;
    }
    char standardized[MAX_PATH_CHARS + 1];
    EngineStrcpy(standardized, sizeof(standardized), path);
    StandardizePath(standardized);

    std::unique_ptr<NiBufferedFile> file(CreateEngineFile(standardized, NI_FILE_READ, 32768));
    if (!file || !file->IsGood()) {
        return KFM_ERR_FILE_OPEN;
    }
    // The header line and the byte-order flag are read before the order is known, so swapping
    // starts switched off.
    file->SetEndianSwap(false);

    char line[MAX_LINE_CHARS + 1];
    file->ReadLine(line, sizeof(line));
    const size_t prefixLength = std::strlen(HEADER_PREFIX);
    if (std::strncmp(line, HEADER_PREFIX, prefixLength) != 0) {
        return KFM_ERR_FILE_VERSION;
    }
    size_t end = std::strlen(line);
    const bool binaryMark = end > prefixLength && line[end - 1] == 'b';
    // The mark is cut off before the length test, so it does not count towards the 15 characters,
    // which is just enough for 255.255.255.255.
    if (binaryMark) {
        line[--end] = '\0';
    }
    if (end - prefixLength > MAX_VERSION_CHARS) {
        return KFM_ERR_FILE_VERSION;
    }
    const uint32_t version = ParseVersion(line + prefixLength);
    const bool textForm = version < VERSION_TEXT_FORM_BELOW;
    if (!textForm && version > VERSION_NEWEST) {
        return KFM_ERR_FILE_VERSION;
    }

    char folder[MAX_PATH_CHARS + 1];
    EngineStrcpy(folder, sizeof(folder), standardized);
    char* lastSeparator = std::strrchr(folder, '\\');
    if (lastSeparator) {
        lastSeparator[1] = '\0';
    } else {
        folder[0] = '\0';
    }
    // Set directly and not through SetBasePath: the model path is not read yet, and the full path
    // is refreshed once at the end.
    m_kBasePath = folder;

    uint32_t result;
    if (textForm) {
        result = ReadText(*file, version);
    } else if (!binaryMark) {
        result = KFM_ERR_FILE_FORMAT;
    } else {
        result = KFM_SUCCESS;
        if (version >= VERSION_BYTE_ORDER) {
            uint8_t littleEndian = 0;
            if (file->ReadBytes(&littleEndian, 1) != 1) {
                result = KFM_ERR_FILE_FORMAT;
            } else if (littleEndian != 1) {
                if (EngineSwapDisallowed()) {
                    result = KFM_ERR_ENDIAN_MISMATCH;
                } else {
                    file->SetEndianSwap(true);
                }
            }
        }
        if (result == KFM_SUCCESS) {
            result = ReadBinary(*file, version);
        }
    }
    // Runs after a failed read too, so the cached path matches whatever model path was stored
    // before the failure.
    RefreshFullModelPath();
    return result;
}

uint32_t NiKfmFile::ReadBinary(NiBufferedFile& file, uint32_t version)
{
    BinaryReader in(file);
    std::string nifPrefix;
    std::string kfPrefix;
    std::string text;
    std::string other;

    // The flag byte exists only in these versions; the version test comes first so that newer
    // files do not lose a byte to it.
    if (version < VERSION_NO_PREFIXES && in.Byte() != 0) {
        in.String(nifPrefix);
        in.String(kfPrefix);
        if (nifPrefix.size() > MAX_PATH_CHARS || kfPrefix.size() > MAX_PATH_CHARS) {
            return KFM_ERR_FILE_FORMAT;
        }
    }
    in.String(text);
    in.String(other);
    // One check covers all the reads above because failure is sticky.
    if (in.Failed() || !PreparePath(text, nifPrefix, version)) {
        return KFM_ERR_FILE_FORMAT;
    }
    SetModel(TextOrNull(text), TextOrNull(other));

    if (version >= VERSION_DEFAULTS) {
        // Overwrites the shared objects in place, so each transition that uses a default takes on
        // the file's type and duration. m_uiKind is not touched and still protects them from being
        // freed with a sequence.
        m_pkDefaultSync->m_uiType = static_cast<uint32_t>(in.Int());
        m_pkDefaultNonSync->m_uiType = static_cast<uint32_t>(in.Int());
        m_pkDefaultSync->m_fDuration = in.Float();
        m_pkDefaultNonSync->m_fDuration = in.Float();
    }

    // The smallest sequence block: ID, (name), path, index, transition count.
    const uint32_t sequenceBytes = version < VERSION_NO_SEQUENCE_NAME ? 20 : 16;
    // The sizes count 4 bytes per field, since a missing string still takes up its length: five
    // fields make 20 and four make 16.
    const uint32_t sequences = in.Count(sequenceBytes);
    for (uint32_t s = 0; s < sequences && !in.Failed(); ++s) {
        const int32_t id = in.Int();
        if (version < VERSION_NO_SEQUENCE_NAME) {
            // Read only to move past it; the name is not kept.
            in.String(other);
        }
        in.String(text);
        const int32_t animIndex = in.Int();
        if (in.Failed() || !PreparePath(text, kfPrefix, version)) {
            return KFM_ERR_FILE_FORMAT;
        }
        SetSequence(id, TextOrNull(text), animIndex);

        // Eight bytes are the destination and type, which is all a default transition stores.
        const uint32_t transitions = in.Count(8);
        for (uint32_t t = 0; t < transitions && !in.Failed(); ++t) {
            const int32_t destination = in.Int();
            const uint32_t type = static_cast<uint32_t>(in.Int());
            if (in.Failed()) {
                break;
            }
            // These records end here. Reading a duration, pairs or entries for them would take
            // bytes of the next record.
            if (type == TYPE_DEFAULT_SYNC || type == TYPE_DEFAULT_NONSYNC) {
                SetTransition(id, destination, type, 0.0f);
                continue;
            }
            const float duration = in.Float();
            if (in.Failed()) {
                break;
            }
            // Must come before the pairs and entries, whose builders look the transition up by
            // source and destination.
            SetTransition(id, destination, type, duration);
            const uint32_t pairs = in.Count(8);
            for (uint32_t p = 0; p < pairs && !in.Failed(); ++p) {
                const bool hasStart = in.String(text);
                const bool hasTarget = in.String(other);
                if (!in.Failed()) {
                    // The result is ignored: a pair without keys, or one on a transition that is
                    // not a blend, is dropped while its bytes are still consumed, so the following
                    // records stay aligned. Chain entries below are handled in the same way.
                    AddBlendPair(id, destination, hasStart ? text.c_str() : nullptr,
                                 hasTarget ? other.c_str() : nullptr);
                }
            }
            uint32_t entries = in.Count(8);
            if (version < VERSION_CHAIN_COUNT && entries > 0) {
                in.Int();  // an entry older writers put first; not part of the chain
                in.Float();
                --entries;
            }
            for (uint32_t e = 0; e < entries && !in.Failed(); ++e) {
                const int32_t sequenceID = in.Int();
                const float entryDuration = in.Float();
                if (!in.Failed()) {
                    AddChainEntry(id, destination, sequenceID, entryDuration);
                }
            }
        }
    }

    // Five 4-byte fields, or six once the synchronisation ID is stored. The 12 below is the
    // group's ID, its name length and its layer count.
    const uint32_t layerBytes = version < VERSION_SYNC_ID ? 20 : 24;
    const uint32_t groups = in.Count(12);
    for (uint32_t g = 0; g < groups && !in.Failed(); ++g) {
        const int32_t groupID = in.Int();
        const bool hasName = in.String(text);
        if (in.Failed()) {
            break;
        }
        AddLayerGroup(groupID, hasName ? text.c_str() : nullptr);
        const uint32_t layers = in.Count(layerBytes);
        for (uint32_t l = 0; l < layers && !in.Failed(); ++l) {
            // A fresh Layer per record, so that files without a synchronisation ID keep the
            // NO_SEQUENCE default.
            Layer layer;
            layer.m_iSequenceID = in.Int();
            layer.m_iPriority = in.Int();
            layer.m_fWeight = in.Float();
            layer.m_fEaseInTime = in.Float();
            layer.m_fEaseOutTime = in.Float();
            if (version >= VERSION_SYNC_ID) {
                layer.m_iSynchronizeSequenceID = in.Int();
            }
            // Fields read after a failure are zeros, and this test keeps such a half-read layer
            // out of the group.
            if (!in.Failed()) {
                AddLayer(groupID, layer.m_iSequenceID, layer.m_iPriority, layer.m_fWeight, layer.m_fEaseInTime,
                         layer.m_fEaseOutTime, layer.m_iSynchronizeSequenceID);
            }
        }
    }
    // The loops leave quietly on a failed read, so this is where a truncated file is reported.
    return in.Failed() ? KFM_ERR_FILE_FORMAT : KFM_SUCCESS;
}
