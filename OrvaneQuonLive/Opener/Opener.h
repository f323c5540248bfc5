// Hands things from the windows and the panel to other apps, and checks each hand-over first: files
// open only when they lie in the places the application shows, and a file that would run code or lead
// to the web is shown in the file manager instead of opened; an app opens only from an app folder, or
// when it is one the desktop offers for the file. Places, web pages and web searches leave a line in
// the network ledger (through the recorders) before the other app is asked, and without a recorder
// they are refused as offline; support mails and System Settings panes need none.
//
// On Linux the apps are desktop entries and AppImages (and a sandbox's ".app" bundles); what runs code
// is what the hand-over check says (desktop entries, AppImages, ELF programs, scripts) and what
// declares a type that runs.
//
// A plain value without state of its own; copies are interchangeable. Every operation awaits the
// workspace on the caller's executor.
#pragma once

#include "OrvaneCore/Expected.h"
#include "OrvaneSpec/Support/Support.h"
#include "OrvaneTools/Workspace/MacWorkspace.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace orvane::live {

class Opener {
public:
    enum class Opened { inApp, inFinder };

    // Why the opener did not hand something over: one sentence, shown unchanged.
    struct Refusal {
        QString reason;
        bool operator==(const Refusal &) const = default;
    };
    // A refusal of the opener, or the workspace's own failure passed on unchanged.
    using Failure = std::variant<Refusal, tools::WorkspaceFailure>;
    static QString sentence(const Failure &failure);

    // Records a hand-over in the network ledger before it happens; fails with why it could not.
    using Recorder = std::function<QCoro::Task<Expected<Done, QString>>(QString)>;
    using PageRecorder
        = std::function<QCoro::Task<Expected<Done, QString>>(QString address, QString browser)>;

    // One place of a places answer, as far as Maps needs it.
    struct MapPlace {
        QString name;
        double latitude = 0; // degrees
        double longitude = 0;
    };
    struct MapsLink {
        QUrl link;
        QString description;
    };

    std::shared_ptr<tools::MacWorkspace> workspace;
    QStringList places; // real paths: items are opened or shown only at or below one of them
    QStringList appFolders; // real paths of the folders whose apps are started directly
    Recorder recordHandOver; // Maps
    PageRecorder recordPageOpened;
    Recorder recordSearch;
    std::optional<QString> fence; // when set, every operation refuses with it
    QString mailProgram; // the program that hands files to the mail program; empty where there is none

    static QString sandboxFence();

    // ---- files, apps and the file manager -----------------------------------------------------

    QCoro::Task<Expected<Opened, Failure>> open(QUrl file) const;
    QCoro::Task<Expected<Opened, Failure>> open(QUrl file, QUrl app) const;
    // The apps to offer for the file: its default app first, then the others by name, each name once.
    QCoro::Task<QList<QUrl>> appsToOpen(QUrl file) const;
    bool mayOpen(const QUrl &file) const;
    // Shows the items of the folder that holds most of them, selected in the file manager.
    QCoro::Task<Expected<Done, Failure>> reveal(QList<QUrl> items) const;
    // Hands the files to the mail program as attachments of a new message: only files in the places;
    // when nothing is sent, the failure says why.
    QCoro::Task<Expected<Done, Failure>> attachToMail(QList<QUrl> files) const;
    // Whether files can be handed to the mail program here (a mail program's hand-over, no fence).
    bool canMail() const { return !fence && !mailProgram.isEmpty(); }

    bool isInPlaces(const QString &path) const;
    static bool runsCode(const QString &path);
    // The type identifiers that run code beside executables, scripts and apps, as far as the type
    // catalogue knows them.
    static const QStringList &codeTypes();
    // macOS app bundles, desktop entries and AppImages.
    static bool isAppName(const QString &path);

    // ---- places, pages, searches, mail and settings -------------------------------------------

    // The places answer's query and places; `place` picks one of them, none shows all around their middle.
    QCoro::Task<Expected<Done, Failure>> openInMaps(QString query, QList<MapPlace> found,
                                                    std::optional<qsizetype> place) const;
    QCoro::Task<Expected<Done, Failure>> openPage(QString address) const;
    QCoro::Task<Expected<Done, Failure>> openSearch(QString text) const;
    QCoro::Task<Expected<Done, Failure>> openSupportMail(Support::Kind kind, QString version,
                                                         QString system) const;
    QCoro::Task<Expected<Done, Failure>> openSystemSettings(QString address) const;

    static std::optional<MapsLink> mapsLink(const QString &query, const QList<MapPlace> &found,
                                            std::optional<qsizetype> place);
    static std::optional<QUrl> pageLink(const QString &address);
    static std::optional<QUrl> searchLink(const QString &text);
    // The name a browser is recorded under: a desktop entry's Name, else its file name without ".app".
    static QString browserName(const std::optional<QUrl> &app);

private:
    bool handsOverCode(const QString &path) const;
};

} // namespace orvane::live
