// Whether this computer has graphics hardware to draw windows with. Without it, OpenGL is emulated on the
// processor (Mesa's llvmpipe), which costs far more processor time and memory than drawing the same windows
// with Qt Quick's own software renderer.
#pragma once

#include "Platform/ProcFs.h"

#include <QProcessEnvironment>

namespace orvane::platform {

// True when OpenGL would draw on graphics hardware: a DRM render node ("dev/dri/renderD128") or an NVIDIA
// device ("dev/nvidia0") under `root` that this process may open for reading and writing, and Mesa not told
// to draw in software (LIBGL_ALWAYS_SOFTWARE true, GALLIUM_DRIVER llvmpipe or softpipe). A card node
// ("dev/dri/card0") alone does not count: it is a display-only device (the firmware's frame buffer, a
// virtual machine's screen), on which Mesa draws in software as well.
bool hasGraphicsHardware(const SystemRoot &root, const QProcessEnvironment &environment);

} // namespace orvane::platform
