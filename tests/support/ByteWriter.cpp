/*
 * Writes the collected bytes to a file in binary mode, making missing parent folders and replacing
 * earlier content, and returns the state of the stream.
 */
#include "support/ByteWriter.h"

#include <fstream>

namespace test {

bool ByteWriter::Save(const std::filesystem::path& path) const
{
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(m_bytes.data()), static_cast<std::streamsize>(m_bytes.size()));
    return static_cast<bool>(out);
}

} // namespace test
