/*
 * Keeps one process-wide reader behind a mutex and hands it out as shared ownership, so a caller's
 * copy outlives its replacement.
 */
#include "OrvaneDesign/Files/FileViewReaders.h"

#include "OrvaneCore/Mutex.h"

namespace orvane::design::fileViewReaders {

namespace {

Mutex<std::shared_ptr<const FileViewReading>> &handedIn()
{
    static Mutex<std::shared_ptr<const FileViewReading>> reader;
    return reader;
}

} // namespace

std::shared_ptr<const FileViewReading> current()
{
    return handedIn().withLock([](const auto &reader) { return reader; });
}

void use(std::shared_ptr<const FileViewReading> reader)
{
    handedIn().withLock([&](auto &held) { held = std::move(reader); });
}

Using::Using(std::shared_ptr<const FileViewReading> reader)
    : m_before(current())
{
    use(std::move(reader));
}

Using::~Using()
{
    // Nested objects must end in reverse order of creation, or an older reader is put back over a
    // newer one.
    use(std::move(m_before));
}

} // namespace orvane::design::fileViewReaders
