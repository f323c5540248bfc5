// What stands for a process in a list of processes: its app's icon when it belongs to an app (its own
// name's app, else the app one of its ancestors runs), otherwise a symbol that tells the system's own
// processes from the user's programs. Drawing asks for every row on each redraw, and the answers walk
// /proc, so they are kept per run of a process (pid and start) until the next reading renews them.
// Main thread only.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace orvane::machineui {

class ProcessLook : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the root model over this machine's processes.")

public:
    struct Lookups {
        // The image source of the app icon of a process shown under a name; empty for none.
        std::function<QString(qint32 pid, const QString &name)> icon;
        // The image source of the icon of the app the process or an ancestor runs; empty for none.
        std::function<QString(qint32 pid)> owningAppIcon;
        std::function<bool(qint32 pid)> isSystem;
    };

    explicit ProcessLook(Lookups lookups, QObject *parent = nullptr);
    // Over this machine's processes and installed apps.
    static Lookups live();

    // "source": an image source, or empty; "symbol": "applelogo" for the system's, "terminal.fill"
    // for the user's own, empty with a source.
    Q_INVOKABLE QVariantMap look(qint32 pid, const QString &name, const QString &started);
    // The image source of the app icon of a process shown under a name; empty for none.
    Q_INVOKABLE QString appIcon(qint32 pid, const QString &name) const { return m_lookups.icon(pid, name); }
    // A process's name as the lists show it: a well-known process's friendly title with its raw name.
    Q_INVOKABLE QString displayName(const QString &name) const;
    // Whether the process is the system's rather than the user's (the same rule the look's symbol follows).
    bool isSystem(qint32 pid) const { return m_lookups.isSystem && m_lookups.isSystem(pid); }
    // Forgets every answer, for a new reading.
    Q_INVOKABLE void renew() { m_looks.clear(); }

private:
    Lookups m_lookups;
    QHash<QString, QVariantMap> m_looks; // by "pid:start"
};

} // namespace orvane::machineui
