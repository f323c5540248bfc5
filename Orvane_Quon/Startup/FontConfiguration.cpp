#include "Orvane_Quon/Startup/FontConfiguration.h"

#include "Platform/SystemLibrary.h"

namespace orvane::quon {

void readFontConfiguration()
{
    // Qt's font database has mapped the library already; its function is taken by name, so that the
    // program needs none of fontconfig's headers and names no library Qt does not bring.
    platform::SystemLibrary fontconfig("libfontconfig.so.1");
    int (*initialise)() = nullptr;
    fontconfig.take(initialise, "FcInit");
    if (initialise)
        initialise();
}

} // namespace orvane::quon
