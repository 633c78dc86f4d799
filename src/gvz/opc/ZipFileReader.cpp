#include "gvz/opc/ZipFileReader.h"

namespace GVZToolkit {

OPCZipFileReader::OPCZipFileReader(std::unique_ptr<GVZZipFileDescriptor> descriptor)
{
    if (descriptor)
        descriptor->own(*this);
    m_descriptor = descriptor.release();
}

OPCZipFileReader::~OPCZipFileReader()
{
    releaseOwnable(*this, m_descriptor);
}

void OPCZipFileReader::open()
{
    if (!m_descriptor)
        return;
    if (m_descriptor->mode() != GVZZipFileDescriptor::Mode::kUnzip)
        throw GVZIOException(u"This archive not open for reading.");
    m_descriptor->open();
}

void OPCZipFileReader::close()
{
    if (m_descriptor)
        m_descriptor->close();
}

std::unique_ptr<GVZInputStream> OPCZipFileReader::read(const GVZString& name, bool own)
{
    if (!m_descriptor)
        throw GVZIOException(u"No zip archive is attached to this reader.");
    if (!m_descriptor->locate(name))
        return nullptr;
    auto stream = m_descriptor->unzip(name);
    stream->linkDescriptor(*m_descriptor, own);
    return stream;
}

void OPCZipFileReader::notifyOwnableDeletion(IGVZOwnable&)
{
    m_descriptor = nullptr;
    delete this;
}

} // namespace GVZToolkit
