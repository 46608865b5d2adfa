/*
 * Turns one KFM description into the bytes of either file form, returned as a string. Both forms
 * open with the same kind of header line; the text form then streams tagged lines, while the
 * binary form appends numbers and length-prefixed strings to one buffer. Binary fields carry no
 * tags, so their order alone gives them meaning and each version test must keep its place.
 */
#include "support/animation/KfmFileWriter.h"

#include <cstring>
#include <sstream>

namespace test {
namespace {

// The text form separates fields with "#", so an empty field is spelled out as a word; the binary
// form writes a zero length instead.
std::string OrNull(const std::string& text)
{
    return text.empty() ? std::string("NULL") : text;
}

std::string VersionText(uint32_t version)
{
    std::ostringstream text;
    text << (version >> 24) << '.' << ((version >> 16) & 0xFF) << '.' << ((version >> 8) & 0xFF) << '.'
         << (version & 0xFF);
    return text.str();
}

// Byte buffer of the binary form. Floats and string lengths go through I32, so the byte order
// chosen at construction reaches every multi-byte number.
class Out {
public:
    explicit Out(bool bigEndian) : m_bBig(bigEndian) {}

    void U8(uint8_t value) { m_kBytes.push_back(static_cast<char>(value)); }
    void I32(int32_t value)
    {
        uint32_t bits = static_cast<uint32_t>(value);
        for (int i = 0; i < 4; ++i) {
            // For 258 the bytes are 2, 1, 0, 0 in little-endian order and 0, 0, 1, 2 in big-endian
            // order.
            const int shift = m_bBig ? 24 - 8 * i : 8 * i;
            U8(static_cast<uint8_t>(bits >> shift));
        }
    }
    void F32(float value)
    {
        int32_t bits;
        std::memcpy(&bits, &value, 4);
        I32(bits);
    }
    void Str(const std::string& text)
    {
        I32(static_cast<int32_t>(text.size()));
        m_kBytes += text;
    }
    std::string& Bytes() { return m_kBytes; }

private:
    bool m_bBig;
    std::string m_kBytes;
};

} // namespace

std::string KfmHeader(const std::string& versionText)
{
    return ";Tessaryn KFM File Version " + versionText + "\n";
}

std::string KfmText(const KfmSpec& spec, const std::string& versionText, bool withEnd)
{
    std::ostringstream text;
    text << KfmHeader(versionText);
    text << "; written by the test writer\n\n";
    // One prefix is enough to write the block; the other then appears as NULL.
    if (!spec.nifPrefix.empty() || !spec.kfPrefix.empty()) {
        text << "DEFAULTPATHS 1\n";
        text << "DEFAULTNIFPATH " << OrNull(spec.nifPrefix) << "\n";
        text << "DEFAULTKFPATH " << OrNull(spec.kfPrefix) << "\n";
    }
    text << "MODEL " << OrNull(spec.modelPath) << "#" << OrNull(spec.modelRoot) << "\n";
    for (const KfmSequenceSpec& sequence : spec.sequences) {
        text << "ANIMATION EVENTCODE " << sequence.id << "#unused#" << OrNull(sequence.kfPath) << "#INDEX "
             << sequence.animIndex << "\n";
        // A morph to 2 lasting 0.25 through sequence 5, with the pair "a" and "", ends in "#TYPE
        // MORPH#DURATION 0.25#INTERMEDIATEANIMS 1#5#TEXTKEYPAIRS 1#a#NULL". Types 4 and 5 also get
        // all these fields here, unlike in the binary form.
        for (const KfmTransitionSpec& transition : sequence.transitions) {
            text << "\tTRANSITION EVENTCODE " << transition.destination << "#TYPE "
                 << (transition.type == 1 ? "MORPH" : "BLEND") << "#DURATION " << transition.duration
                 << "#INTERMEDIATEANIMS " << transition.chain.size();
            for (const auto& entry : transition.chain) {
                text << "#" << entry.first;
            }
            text << "#TEXTKEYPAIRS " << transition.pairs.size();
            for (const auto& pair : transition.pairs) {
                text << "#" << OrNull(pair.first) << "#" << OrNull(pair.second);
            }
            text << "\n";
        }
    }
    for (const KfmGroupSpec& group : spec.groups) {
        text << "LAYERGROUP GROUPID " << group.id << "#" << OrNull(group.name) << "#LAYERS " << group.layers.size();
        // Weight, ease times and sync ID have no place in the text form and are left out.
        for (const KfmLayerSpec& layer : group.layers) {
            text << "#" << layer.id << "#" << layer.priority;
        }
        text << "\n";
    }
    if (withEnd) {
        text << "END_KFM_FILE\n";
    }
    return text.str();
}

std::string KfmBinary(const KfmSpec& spec, uint32_t version, bool bigEndian)
{
    Out out(bigEndian);
    // This assignment replaces the whole buffer, so it has to come before any other output.
    out.Bytes() = KfmHeader(VersionText(version) + "b");
    if (version >= KfmVersion(1, 2, 6, 0)) {
        out.U8(bigEndian ? 0 : 1);
    }
    if (version < KfmVersion(1, 2, 3, 0)) {
        const bool prefixes = !spec.nifPrefix.empty() || !spec.kfPrefix.empty();
        out.U8(prefixes ? 1 : 0);
        if (prefixes) {
            out.Str(spec.nifPrefix);
            out.Str(spec.kfPrefix);
        }
    }
    out.Str(spec.modelPath);
    out.Str(spec.modelRoot);
    if (version >= KfmVersion(1, 2, 2, 0)) {
        out.I32(static_cast<int32_t>(spec.syncType));
        out.I32(static_cast<int32_t>(spec.nonSyncType));
        out.F32(spec.syncDuration);
        out.F32(spec.nonSyncDuration);
    }
    out.I32(static_cast<int32_t>(spec.sequences.size()));
    for (const KfmSequenceSpec& sequence : spec.sequences) {
        out.I32(sequence.id);
        if (version < KfmVersion(1, 2, 5, 0)) {
            out.Str("unused");
        }
        out.Str(sequence.kfPath);
        out.I32(sequence.animIndex);
        out.I32(static_cast<int32_t>(sequence.transitions.size()));
        for (const KfmTransitionSpec& transition : sequence.transitions) {
            out.I32(transition.destination);
            out.I32(static_cast<int32_t>(transition.type));
            // These types end after the type number; a duration or count written here would be
            // read as the next transition.
            if (transition.type == 4 || transition.type == 5) {
                continue;
            }
            out.F32(transition.duration);
            out.I32(static_cast<int32_t>(transition.pairs.size()));
            for (const auto& pair : transition.pairs) {
                out.Str(pair.first);
                out.Str(pair.second);
            }
            const bool dropped = version < KfmVersion(1, 2, 4, 0) && !transition.chain.empty();
            out.I32(static_cast<int32_t>(transition.chain.size() + (dropped ? 1 : 0)));
            if (dropped) {
                out.I32(transition.chain.front().first);  // older writers' leading entry
                out.F32(transition.chain.front().second);
            }
            for (const auto& entry : transition.chain) {
                out.I32(entry.first);
                out.F32(entry.second);
            }
        }
    }
    out.I32(static_cast<int32_t>(spec.groups.size()));
    for (const KfmGroupSpec& group : spec.groups) {
        out.I32(group.id);
        out.Str(group.name);
        out.I32(static_cast<int32_t>(group.layers.size()));
        for (const KfmLayerSpec& layer : group.layers) {
            out.I32(layer.id);
            out.I32(layer.priority);
            out.F32(layer.weight);
            out.F32(layer.easeIn);
            out.F32(layer.easeOut);
            if (version >= KfmVersion(1, 2, 1, 0)) {
                out.I32(layer.syncId);
            }
        }
    }
    return out.Bytes();
}

} // namespace test
