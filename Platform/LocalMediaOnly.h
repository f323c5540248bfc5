// The one rule of media playback: nothing a media file says can make the application fetch anything.
// A playlist or a reference inside a file (an HLS list named ".mp3", a stream address in a container)
// would otherwise go around the network gate. Qt Multimedia plays through GStreamer here, and every
// GStreamer element that reads from anything but a local file (network sources, the GIO source that
// also reaches remote places, the adaptive-streaming demuxers) is taken out of the process's plugin
// registry before the first player is made.
#pragma once

#include <QStringList>

namespace orvane::platform {

// Applies the rule once per process (later calls do nothing and answer nothing): makes Qt Multimedia
// use GStreamer and removes the elements; answers their names. Call before the first player is made.
QStringList keepMediaLocal();

// Whether an element may stay: by its class words and the address schemes it reads.
bool mediaElementMayStay(const QString &klass, bool readsAddresses, const QStringList &schemes);

} // namespace orvane::platform
