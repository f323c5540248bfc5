// Gives back the textures a window's scene graph still holds for images that are gone, before the window
// itself goes. Qt Quick keeps an image in its cache for a while after its last item went, and the image
// keeps its texture; the software scene graph deletes a texture only in a frame drawn after its image has
// left the cache, and drops (never deletes) those it still holds when the last window goes. So a window
// closed with cached images leaves their textures behind, however long the test waited before.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QQuickWindow>

namespace orvane::test {

// Call once the items of the test are gone and before the window is destroyed.
inline void releaseSceneGraphTextures(QQuickWindow &window)
{
    // Items let go of through deleteLater (a Repeater's delegates) still hold their images.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Empties the image cache: the images go, and with them what makes their textures.
    window.releaseResources();
    // A frame: the scene graph deletes the textures of the images that went.
    static_cast<void>(window.grabWindow());
}

} // namespace orvane::test
