// fontconfig's configuration, read before the first font is asked for.
#pragma once

namespace orvane::quon {

// Has fontconfig read its configuration and the caches of the installed fonts now, as it otherwise does
// the first time the process asks for a font: some eighty files under /etc/fonts, /usr/share/fontconfig
// and /var/cache/fontconfig, 10 to 20 ms. Safe on any thread and at once with a font asked for
// elsewhere: fontconfig keeps the first configuration made. Does nothing when fontconfig is missing.
void readFontConfiguration();

} // namespace orvane::quon
