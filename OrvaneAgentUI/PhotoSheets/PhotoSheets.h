// Sending photos from a request. This desktop has no AirDrop and no share menu: sharing hands the photos
// to the default mail client as attachments (through xdg-email, as the file menu's Share does) where that
// program exists, and otherwise says why nothing was sent. Main thread only.
#pragma once

#include "OrvaneSpec/Tools/PhotoSharing.h"

#include <QString>

namespace orvane::agentui {

class PhotoSheets final : public PhotoSharing {
public:
    // `mailProgram`: the hand-over program; empty when there is none.
    explicit PhotoSheets(QString mailProgram);
    // The one instance, with the mail client's hand-over program of this desktop.
    static PhotoSheets &shared();

    QCoro::Task<PhotoSharingOutcome> share(QList<QUrl> files, PhotoSharingService service) override;
    // The same, at once.
    PhotoSharingOutcome send(const QList<QUrl> &files, PhotoSharingService service) const;

    static QString noPhotos(); // "There are no photos to send."
    static QString noAirDrop();
    static QString noShareMenu();

private:
    QString m_mailProgram;
};

} // namespace orvane::agentui
