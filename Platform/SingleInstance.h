// Stands in for the rule macOS keeps for an application bundle, one running copy per user, whose
// second launch brings the first forward. Here the copy owns a session-bus name made from the home
// folder it runs on (the real home or a sandbox folder, so a sandbox run never reaches the real run);
// a later launch on the same folder asks the owner to show its window and ends.
#pragma once

#include <QObject>
#include <QString>
#include <QThread>

#include <memory>
#include <optional>

namespace orvane::platform {

enum class InstanceClaim {
    owned, // this process owns the name and answers later launches
    shownElsewhere, // another process owns it and was asked to show its window
    unguarded, // no session bus, or the owner did not answer: this process runs without the guard
};

// What the bus reaches: it answers a later launch from a thread of its own, so the answer never waits
// for a main thread that is busy (opening the window, or on a loaded machine), and passes the request on.
class InstanceDoor final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.orvane.Quon.Instance")

public slots:
    // Called over the bus by a later launch.
    Q_SCRIPTABLE void Show() { emit showAsked(); }

signals:
    void showAsked();
};

class SingleInstance : public QObject {
    Q_OBJECT

public:
    // `busAddress`: the session bus of the environment when none.
    explicit SingleInstance(QString home, std::optional<QString> busAddress = std::nullopt,
                            QObject *parent = nullptr);
    ~SingleInstance() override;

    // The name for a home folder: the same for the same folder in its clean, absolute form.
    static QString busName(const QString &home);

    // Owns the name when nobody does, else asks its owner to show its window. Call once.
    InstanceClaim claim();

signals:
    // A later launch asked for the main window; delivered on this object's thread.
    void showRequested();

private:
    QString m_home;
    std::optional<QString> m_busAddress;
    QString m_connectionName;
    bool m_owns = false;
    QThread m_doorThread;
    std::unique_ptr<InstanceDoor> m_door;
};

} // namespace orvane::platform
