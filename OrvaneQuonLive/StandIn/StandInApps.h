// The sandbox's stand-in for the desktop workspace and for photo sharing: a made-up table of 42
// installed apps and six running ones. Opening and quitting change the running list; every opening,
// quitting, revealing, link and share is only recorded in "stand-in-apps.json" (written after each act,
// never at making), and nothing on the real desktop is touched.
#pragma once

#include "OrvaneCore/Mutex.h"
#include "OrvaneQuonLive/StandIn/RecordFile.h"
#include "OrvaneSpec/Tools/PhotoSharing.h"
#include "OrvaneTools/Workspace/MacWorkspace.h"

#include <QStringList>

namespace orvane::live {

class StandInApps final : public tools::MacWorkspace, public PhotoSharing {
public:
    // What was asked, each list in the order of the acts.
    struct Record {
        QStringList opened; // app names
        QStringList quit; // names of the apps given
        QStringList openedFiles; // "<path> in <app name>" or "<path> in its usual app"
        QStringList revealed; // item paths
        QStringList links; // whole links
        QStringList shared; // "AirDrop: a.heic, b.heic" or "Share: …"

        bool operator==(const Record &) const = default;
    };

    // The installed-app table, built once per process: row 1 is this application.
    static const QList<tools::MacApp> &installedTable();

    explicit StandInApps(RecordFile file = {});

    Record record() const;

    QCoro::Task<QList<tools::MacApp>> runningApps() override;
    QCoro::Task<QList<tools::MacApp>> installedApps() override;
    QCoro::Task<Outcome> open(QUrl app) override;
    QCoro::Task<Outcome> open(QUrl file, std::optional<QUrl> app) override;
    QCoro::Task<std::optional<QUrl>> defaultAppForFile(QUrl file) override;
    QCoro::Task<QList<QUrl>> appsToOpen(QUrl fileOrLink) override;
    QCoro::Task<void> revealInFinder(QList<QUrl> items) override;
    QCoro::Task<bool> quit(tools::MacApp app) override;
    QCoro::Task<std::optional<QUrl>> defaultAppForLink(QUrl link) override;
    QCoro::Task<Outcome> openSettingsLink(QUrl link) override;
    QCoro::Task<std::optional<QSet<QString>>> settingsExtensions() override;
    QCoro::Task<Outcome> openMapsLink(QUrl link) override;
    QCoro::Task<Outcome> openWebPage(QUrl link) override;
    QCoro::Task<Outcome> openWebSearch(QUrl link) override;
    QCoro::Task<Outcome> openSupportMail(QUrl link) override;
    QCoro::Task<Outcome> openInBackground(QUrl app) override;

    QCoro::Task<PhotoSharingOutcome> share(QList<QUrl> files, PhotoSharingService service) override;

private:
    struct State {
        QList<tools::MacApp> running;
        Record record;
    };

    // Applies the change; when it answers true, writes the whole record.
    template <typename Change> void note(Change change);
    Outcome openApp(const QUrl &app);
    Outcome recordLink(const QUrl &link);
    // The location of the installed app that opens files with this name's extension.
    static std::optional<QUrl> appForFile(const QUrl &file);

    RecordFile m_file;
    Mutex<State> m_state;
};

} // namespace orvane::live
