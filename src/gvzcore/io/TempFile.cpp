/*
 * Creates a new file under a temporary name, offers one stream to fill it, and then hands out
 * streams that read it back. Asking for an input stream ends the writing phase for good. One
 * descriptor keeps the file open throughout; the output stream borrows it, and each input stream
 * gets a duplicate.
 */
#include "gvzcore/io/TempFile.h"

#include "gvzcore/io/StandardFileDescriptor.h"
#include "platform/windows/TempPath.h"

namespace GVZCore {

// Complete only in this file, so code elsewhere cannot make a Key and has to go through Create().
struct GVZTempFile::Key
{};

std::unique_ptr<GVZTempFile> GVZTempFile::Create(const GVZString& prefix, bool deleteOnDestroy)
{
    GVZFile file(allocating(u"Failed to allocate file name", [&] { return _wtempnam(prefix.view().data()); }));
    // CREATE_NEW makes open() fail if the name has been taken meanwhile, so an existing file is
    // never overwritten.
    auto descriptor = allocate<GVZStandardFileDescriptor>(u"Failed to allocate standard file descriptor", file,
                                                          GENERIC_READ | GENERIC_WRITE, CREATE_NEW);
    // Borrows the descriptor object, which stays at the same address when its unique_ptr is moved
    // below.
    auto output = allocate<GVZFileOutputStream>(u"Failed to allocate new stream", *descriptor);
    auto temporary = allocate<GVZTempFile>(u"Failed to allocate new temporary file object", Key{}, std::move(file),
                                           std::move(descriptor), std::move(output));

    // The file comes into being last, so that no failure leaves it behind or deletes someone else's.
    temporary->m_made->open();
    // Set only after open(), because a throw there destroys `temporary`, whose destructor acts on
    // this flag.
    temporary->m_deleteOnDestroy = deleteOnDestroy;
    return temporary;
}

GVZTempFile::GVZTempFile(const Key&, GVZFile file, std::unique_ptr<GVZStandardFileDescriptor> made,
                         std::unique_ptr<GVZFileOutputStream> output) noexcept
    : m_file(std::move(file)), m_made(std::move(made)), m_output(std::move(output))
{}

GVZTempFile::~GVZTempFile()
{
    m_output.reset(); // unbuffered, so closing loses nothing
    // Closed before the deletion, which Windows can refuse while a handle is open. Input streams
    // handed out have handles of their own that this does not close.
    m_made.reset();
    if (m_deleteOnDestroy)
        DeleteFileW(m_file.name().view().data());
}

GVZFileOutputStream& GVZTempFile::getOutputStream()
{
    if (!m_output)
        throw GVZIOException(u"No valid output stream is available");
    return *m_output;
}

std::unique_ptr<GVZFileInputStream> GVZTempFile::getInputStream()
{
    // From here on getOutputStream() throws, even if a later step in this call fails.
    m_output.reset();
    auto stream = allocate<GVZFileInputStream>(u"Failed to allocate input stream");
    // Each call duplicates the open handle, so every reader has its own position and none depends
    // on the file's name.
    stream->attach(m_made->duplicate());
    return stream;
}

} // namespace GVZCore
