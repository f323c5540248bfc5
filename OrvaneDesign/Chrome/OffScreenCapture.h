// Whether views are being drawn off screen into a picture, read by views while they are drawn (a control
// that cannot be drawn that way shows a drawn stand-in). False when the process starts; nothing in the
// application turns it on.
#pragma once

namespace orvane::design {

struct OffScreenCapture {
    OffScreenCapture() = delete;

    static bool isActive();
    static void setActive(bool active);
};

} // namespace orvane::design
