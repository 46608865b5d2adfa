// The text form of KFM files (versions below 1.2.0.0): one keyword line per model, sequence,
// transition and layer group. Each token ends at the first delimiter of one of two sets, "#" or
// space (line ends belong to both); which set a token uses is fixed by its place in the line. The
// first token of a line uses the space set.
#include "engine/animation/sequences/NiKfmFile.h"

#include "engine/system/NiBufferedFile.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Spaces survive inside a "#" token, so a name such as "walk fast.kf" stays whole. A tab is in
// neither set.
constexpr char HASH_SET[] = "#\r\n";
constexpr char SPACE_SET[] = " \r\n";

// Splits one line in place, skipping delimiters in front of a token as the C library's tokenizer
// does, but without its hidden state (loader threads read KFM files at the same time).
class LineTokens {
public:
    explicit LineTokens(char* line) : m_pcNext(line) {}

    // Cuts the line by writing a zero over the delimiter that ends the token. The result points
    // into the caller's buffer, so it is good only until the next line is read there. A run of
    // delimiters counts as one break, so "##" yields no empty token.
    const char* Next(const char* delimiters)
    {
        // Once the end is reached, later calls keep returning null; callers can therefore chain
        // reads and test for failure at the end.
        if (!m_pcNext) {
            return nullptr;
        }
        char* start = m_pcNext + std::strspn(m_pcNext, delimiters);
        if (*start == '\0') {
            m_pcNext = nullptr;
            return nullptr;
        }
        char* end = start + std::strcspn(start, delimiters);
        // A token that runs to the end of the buffer is already terminated, and stepping past its
        // zero would leave the line.
        if (*end == '\0') {
            m_pcNext = nullptr;
        } else {
            *end = '\0';
            m_pcNext = end + 1;
        }
        return start;
    }

    // The next token when it is exactly `keyword`.
    bool Expect(const char* keyword, const char* delimiters)
    {
        // The token is used up even when it differs, so a failed Expect cannot be retried with
        // another keyword.
        const char* token = Next(delimiters);
        return token && std::strcmp(token, keyword) == 0;
    }

    bool NextInt(int32_t& value, const char* delimiters)
    {
        const char* token = Next(delimiters);
        if (!token) {
            return false;
        }
        // Success means only that a token was there: text that does not start with a number gives
        // 0.
        value = static_cast<int32_t>(std::strtol(token, nullptr, 10));
        return true;
    }

    bool NextFloat(float& value, const char* delimiters)
    {
        const char* token = Next(delimiters);
        if (!token) {
            return false;
        }
        value = std::strtof(token, nullptr);
        return true;
    }

private:
    char* m_pcNext;
};

bool IsNullToken(const char* token)
{
    return std::strcmp(token, "NULL") == 0;
}

// A file named in the text joined to its prefix; "NULL" names none (`path` left empty). False when
// the result is longer than a path may be.
bool JoinPath(const std::string& prefix, const char* file, std::string& path)
{
    // ReadText reuses one string for every line, so a path from an earlier line must not survive a
    // "NULL".
    path.clear();
    if (IsNullToken(file)) {
        return true;
    }
    // Plain concatenation: the prefix has to bring its own trailing separator. A path of exactly
    // MAX_PATH_CHARS still passes.
    path = prefix + file;
    return path.size() <= NiKfmFile::MAX_PATH_CHARS;
}

// The pointer belongs to `path` and lasts until that string changes.
const char* PathOrNull(const std::string& path)
{
    return path.empty() ? nullptr : path.c_str();
}

// Reads the next line into `line`; false at the end of the file.
bool ReadTextLine(NiBufferedFile& file, char* line, unsigned int size)
{
    return file.ReadLine(line, size) != 0;
}

} // namespace

// Dispatches each line on its first token and adds to this object as it goes, so an error return
// leaves what earlier lines added. Transition lines name no source; they belong to the latest
// ANIMATION line. Reaching the end of the file without END_KFM_FILE also counts as success.
uint32_t NiKfmFile::ReadText(NiBufferedFile& file, uint32_t)
{
    char line[MAX_LINE_CHARS + 1];
    std::string nifPrefix;
    std::string kfPrefix;
    // Source sequence for transition lines; 0 until an ANIMATION line has been read.
    int32_t current = 0;
    std::string path;

    while (ReadTextLine(file, line, sizeof(line))) {
        LineTokens tokens(line);
        const char* keyword = tokens.Next(SPACE_SET);
        if (!keyword || keyword[0] == ';') {
            continue;
        }
        if (std::strcmp(keyword, "END_KFM_FILE") == 0) {
            break;
        }

        if (std::strcmp(keyword, "DEFAULTPATHS") == 0) {
            int32_t on = 0;
            if (!tokens.NextInt(on, HASH_SET)) {
                return KFM_ERR_FILE_FORMAT;
            }
            // With any other value no prefix lines may follow; they would reach the final branch
            // as unknown keywords and fail the load.
            if (on != 1) {
                continue;
            }
            // The two lines must come in this order, model prefix first, and neither may be
            // missing.
            std::string* prefixes[2] = {&nifPrefix, &kfPrefix};
            const char* names[2] = {"DEFAULTNIFPATH", "DEFAULTKFPATH"};
            for (int i = 0; i < 2; ++i) {
                if (!ReadTextLine(file, line, sizeof(line))) {
                    return KFM_ERR_FILE_FORMAT;
                }
                // The read above overwrote the buffer `tokens` points into, so `tokens` is
                // finished. The value is copied into its prefix before the next read.
                LineTokens prefixLine(line);
                const char* value = nullptr;
                if (!prefixLine.Expect(names[i], SPACE_SET) || !(value = prefixLine.Next(HASH_SET))) {
                    return KFM_ERR_FILE_FORMAT;
                }
                *prefixes[i] = IsNullToken(value) ? std::string() : std::string(value);
                if (prefixes[i]->size() > MAX_PATH_CHARS) {
                    return KFM_ERR_FILE_FORMAT;
                }
            }
        } else if (std::strcmp(keyword, "MODEL") == 0) {
            // Hides the stream parameter `file` within this branch.
            const char* file = tokens.Next(HASH_SET);
            const char* root = file ? tokens.Next(HASH_SET) : nullptr;
            if (!root || !JoinPath(nifPrefix, file, path)) {
                return KFM_ERR_FILE_FORMAT;
            }
            SetModel(PathOrNull(path), IsNullToken(root) ? nullptr : root);
        } else if (std::strcmp(keyword, "ANIMATION") == 0) {
            int32_t id = 0;
            int32_t index = 0;
            const char* file = nullptr;
            // "ANIMATION EVENTCODE 3#Walk#walk.kf#INDEX 0#" gives id 3, file "walk.kf" and index
            // 0. The field after the id ("Walk") must be present but is not kept.
            if (!tokens.Expect("EVENTCODE", SPACE_SET) || !tokens.NextInt(id, HASH_SET) || !tokens.Next(HASH_SET) ||
                !(file = tokens.Next(HASH_SET)) || !tokens.Expect("INDEX", SPACE_SET) ||
                !tokens.NextInt(index, HASH_SET) || !JoinPath(kfPrefix, file, path)) {
                return KFM_ERR_FILE_FORMAT;
            }
            SetSequence(id, PathOrNull(path), index);
            // Set only after the whole line has parsed; the transition lines that follow attach to
            // this id.
            current = id;
        } else if (std::strcmp(keyword, "\tTRANSITION") == 0) {
            // The tab is part of the keyword because the space set does not strip it; an
            // unindented TRANSITION line is rejected as unknown.
            int32_t destination = 0;
            float duration = 0.0f;
            int32_t count = 0;
            const char* typeText = nullptr;
            if (!tokens.Expect("EVENTCODE", SPACE_SET) || !tokens.NextInt(destination, HASH_SET) ||
                !tokens.Expect("TYPE", SPACE_SET) || !(typeText = tokens.Next(HASH_SET))) {
                return KFM_ERR_FILE_FORMAT;
            }
            uint32_t type;
            if (std::strcmp(typeText, "BLEND") == 0) {
                type = TYPE_BLEND;
            } else if (std::strcmp(typeText, "MORPH") == 0) {
                type = TYPE_MORPH;
            } else {
                return KFM_ERR_FILE_FORMAT;
            }
            if (!tokens.Expect("DURATION", SPACE_SET) || !tokens.NextFloat(duration, HASH_SET) ||
                !tokens.Expect("INTERMEDIATEANIMS", SPACE_SET) || !tokens.NextInt(count, HASH_SET)) {
                return KFM_ERR_FILE_FORMAT;
            }
            SetTransition(current, destination, type, duration);
            // The text has no type word for chains: a non-zero count of intermediate sequences is
            // what turns the stored blend or morph into one. SetTransition has to run first so
            // that the lookup can find it.
            if (count != 0) {
                if (Transition* transition = FindTransition(current, destination)) {
                    transition->m_uiType = TYPE_CHAIN;
                }
            }
            for (int32_t i = 0; i < count; ++i) {
                int32_t id = 0;
                if (!tokens.NextInt(id, HASH_SET)) {
                    return KFM_ERR_FILE_FORMAT;
                }
                // The line lists bare ids without durations, so each entry gets the same marker.
                AddChainEntry(current, destination, id, CHAIN_UNTIL_END);
            }
            // `count` now holds the number of key pairs; the chain loop is done with it.
            if (!tokens.Expect("TEXTKEYPAIRS", SPACE_SET) || !tokens.NextInt(count, HASH_SET)) {
                return KFM_ERR_FILE_FORMAT;
            }
            for (int32_t i = 0; i < count; ++i) {
                const char* startKey = tokens.Next(HASH_SET);
                const char* targetKey = startKey ? tokens.Next(HASH_SET) : nullptr;
                if (!targetKey) {
                    return KFM_ERR_FILE_FORMAT;
                }
                startKey = IsNullToken(startKey) ? nullptr : startKey;
                targetKey = IsNullToken(targetKey) ? nullptr : targetKey;
                // "TEXTKEYPAIRS 2#start#NULL#NULL#NULL#" adds one pair, "start" with a null
                // target; the second names nothing and is dropped.
                if (startKey || targetKey) {
                    AddBlendPair(current, destination, startKey, targetKey);
                }
            }
        } else if (std::strcmp(keyword, "LAYERGROUP") == 0) {
            int32_t group = 0;
            int32_t count = 0;
            const char* name = nullptr;
            if (!tokens.Expect("GROUPID", SPACE_SET) || !tokens.NextInt(group, HASH_SET) ||
                !(name = tokens.Next(HASH_SET)) || !tokens.Expect("LAYERS", SPACE_SET) ||
                !tokens.NextInt(count, HASH_SET)) {
                return KFM_ERR_FILE_FORMAT;
            }
            // Added before its layers, which refer to it by number.
            AddLayerGroup(group, IsNullToken(name) ? nullptr : name);
            for (int32_t i = 0; i < count; ++i) {
                int32_t id = 0;
                int32_t priority = 0;
                // Each layer takes two tokens: "LAYERS 2#5#0#6#1#" gives sequence 5 priority 0 and
                // sequence 6 priority 1. The other AddLayer arguments are fixed, as the text has
                // no fields for them.
                if (!tokens.NextInt(id, HASH_SET) || !tokens.NextInt(priority, HASH_SET)) {
                    return KFM_ERR_FILE_FORMAT;
                }
                AddLayer(group, id, priority, 1.0f, 0.0f, 0.0f, NO_SEQUENCE);
            }
        } else {
            return KFM_ERR_FILE_FORMAT;
        }
    }
    // Runs once, after every line has been taken in; format errors return before it.
    FixUpTextChains();
    return KFM_SUCCESS;
}
