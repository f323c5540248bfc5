/*
 * Opens a library with dlopen and looks up its functions by name; after a failed load every lookup
 * gives null.
 */
#include "Platform/SystemLibrary.h"

#include <dlfcn.h>

namespace orvane::platform {

SystemLibrary::SystemLibrary(const char *soname)
    : m_handle(::dlopen(soname, RTLD_NOW | RTLD_LOCAL))
    , m_complete(m_handle != nullptr)
{
}

void *SystemLibrary::symbol(const char *name) const
{
    return m_handle ? ::dlsym(m_handle, name) : nullptr;
}

} // namespace orvane::platform
