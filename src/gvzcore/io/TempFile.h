#pragma once

#include "gvzcore/io/FileInputStream.h"
#include "gvzcore/io/FileOutputStream.h"

namespace GVZCore {

class GVZStandardFileDescriptor;

/// A scratch file that is written first and read afterwards. It may hold decrypted content, so only its owner can
/// read it.
class GVZTempFile
{
    struct Key;

public:
    /// Makes a file in the temporary folder whose name begins with `prefix`. A failure leaves no file behind.
    static std::unique_ptr<GVZTempFile> Create(const GVZString& prefix, bool deleteOnDestroy);

    /// For Create() alone. `output` writes through `made`.
    GVZTempFile(const Key&, GVZFile file, std::unique_ptr<GVZStandardFileDescriptor> made,
                std::unique_ptr<GVZFileOutputStream> output) noexcept;
    ~GVZTempFile();

    /// The full path.
    const GVZFile& file() const noexcept { return m_file; }

    /// Valid until the first getInputStream(); after that it throws GVZIOException.
    GVZFileOutputStream& getOutputStream();
    /// Ends the writing. Each stream reads the file that Create() made, whatever its name leads to by now, from the
    /// start with a handle of its own, and may outlive this object.
    std::unique_ptr<GVZFileInputStream> getInputStream();

private:
    GVZFile m_file;
    /// Open from Create() until this object goes. Others may be able to replace the name in the temporary folder, so
    /// the file is not opened again by its name.
    std::unique_ptr<GVZStandardFileDescriptor> m_made;
    std::unique_ptr<GVZFileOutputStream> m_output;
    bool m_deleteOnDestroy = false;
};

} // namespace GVZCore
