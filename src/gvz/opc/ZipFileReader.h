#pragma once

#include "gvz/opc/PhysicalLayer.h"
#include "gvzcore/zip/ZipFileDescriptor.h"

namespace GVZToolkit {

/// Reads the parts of a package from a zip archive, without a password.
///
/// The reader starts as the descriptor's primary owner. Once another owner has taken over, the reader deletes itself
/// when the descriptor is deleted: so it must then live on the heap, and be deleted by its user only before that.
class OPCZipFileReader : public OPCPhysicalLayerReader, public GVZOwner
{
public:
    /// Takes null, after which opening and closing do nothing and reading is a GVZIOException.
    explicit OPCZipFileReader(std::unique_ptr<GVZZipFileDescriptor> descriptor);
    OPCZipFileReader(const OPCZipFileReader&) = delete;
    OPCZipFileReader& operator=(const OPCZipFileReader&) = delete;
    ~OPCZipFileReader() override;

    /// Throws GVZIOException for a descriptor that is not meant for reading.
    void open() override;
    std::unique_ptr<GVZInputStream> read(const GVZString& name) override { return read(name, false); }
    void close() override;
    /// With `own` the stream becomes the descriptor's primary owner.
    virtual std::unique_ptr<GVZInputStream> read(const GVZString& name, bool own);

    void notifyOwnableDeletion(IGVZOwnable& ownable) override;

private:
    GVZZipFileDescriptor* m_descriptor = nullptr;
};

} // namespace GVZToolkit
