/*
 * One process-wide atomic flag is stored and loaded with relaxed ordering, so it synchronises no
 * other data between threads.
 */
#include "OrvaneDesign/Chrome/OffScreenCapture.h"

#include <atomic>

namespace orvane::design {
namespace {

std::atomic<bool> offScreenCaptureActive { false };

} // namespace

bool OffScreenCapture::isActive()
{
    return offScreenCaptureActive.load(std::memory_order_relaxed);
}

void OffScreenCapture::setActive(bool active)
{
    offScreenCaptureActive.store(active, std::memory_order_relaxed);
}

} // namespace orvane::design
