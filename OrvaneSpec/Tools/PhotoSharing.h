// Handing files to the system's sharing: AirDrop or the share sheet. The answer says whether they were
// sent, the user cancelled, or sharing is not available here (with the sentence why).
#pragma once

#include "OrvaneCore/Enumeration.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <qcoro/qcorotask.h>

#include <variant>

namespace orvane {

enum class PhotoSharingService { airDrop, share };
ORVANE_ENUM_TEXTS(PhotoSharingService, { PhotoSharingService::airDrop, "airdrop" },
                  { PhotoSharingService::share, "share" })

struct PhotoSharingOutcome {
    struct Sent {
        bool operator==(const Sent &) const = default;
    };
    struct Cancelled {
        bool operator==(const Cancelled &) const = default;
    };
    struct Unavailable {
        QString sentence;
        bool operator==(const Unavailable &) const = default;
    };

    std::variant<Sent, Cancelled, Unavailable> value;
    bool operator==(const PhotoSharingOutcome &) const = default;
};

class PhotoSharing {
public:
    virtual ~PhotoSharing() = default;
    virtual QCoro::Task<PhotoSharingOutcome> share(QList<QUrl> files, PhotoSharingService service) = 0;
};

} // namespace orvane
