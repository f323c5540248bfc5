// Made-up desktop facilities for the live computer control: settings kept in a map by schema and key (a
// schema not listed is not installed), a sound output, a Wi-Fi switch, a session, keep-awake locks and a
// launcher, each recording what it was asked.
#pragma once

#include "OrvaneTools/Workspace/MacWorkspace.h"
#include "Platform/AwakeHolds.h"
#include "Platform/DesktopLaunching.h"
#include "Platform/DesktopSettings.h"
#include "Platform/SessionControl.h"
#include "Platform/SoundOutput.h"
#include "Platform/WifiSwitch.h"

#include <QMap>
#include <QMutex>
#include <QVariant>

#include <atomic>

namespace orvane::testing {

// The type of the stored QVariant plays the part of the type a schema gives its key. A read as
// another type finds nothing and a write of another type is refused, so a test must install each
// key with the right type first. The mutex guards the map, so calls may come from several threads.
class FakeDesktopSettings final : public platform::DesktopSettings {
public:
    // Installs a key with its first value (a bool, an int, a QByteArray or a QList<QByteArray>).
    void install(const char *schema, const char *key, QVariant value)
    {
        QMutexLocker lock(&m_mutex);
        m_values[name(schema, key)] = std::move(value);
    }
    // The raw value for a test to look at, whatever its type; an invalid QVariant when the key is
    // not installed.
    QVariant value(const char *schema, const char *key) const
    {
        QMutexLocker lock(&m_mutex);
        return m_values.value(name(schema, key));
    }

    std::optional<QByteArray> text(const char *schema, const char *key) const override
    {
        return read<QByteArray>(schema, key, QMetaType::QByteArray);
    }
    std::optional<qint64> number(const char *schema, const char *key) const override
    {
        // Numbers are kept as int and widened on the way out. A key installed with a qint64 would
        // have another type id and read as nothing.
        return read<qint64>(schema, key, QMetaType::Int);
    }
    std::optional<bool> flag(const char *schema, const char *key) const override
    {
        return read<bool>(schema, key, QMetaType::Bool);
    }
    std::optional<QList<QByteArray>> texts(const char *schema, const char *key) const override
    {
        // The stored value must be exactly a QList<QByteArray>; a QStringList would read as
        // nothing.
        return read<QList<QByteArray>>(schema, key, QMetaType::fromType<QList<QByteArray>>().id());
    }
    bool setText(const char *schema, const char *key, const QByteArray &value) override
    {
        return write(schema, key, QVariant(value));
    }
    bool setFlag(const char *schema, const char *key, bool value) override
    {
        return write(schema, key, QVariant(value));
    }
    bool setNumber(const char *schema, const char *key, qint64 value) override
    {
        // Narrowed to int because write() compares types: a qint64 would never match a key
        // installed as an int.
        return write(schema, key, QVariant(int(value)));
    }

private:
    static QString name(const char *schema, const char *key)
    {
        return QString::fromUtf8(schema) + u'/' + QString::fromUtf8(key);
    }
    template <typename T> std::optional<T> read(const char *schema, const char *key, int type) const
    {
        QMutexLocker lock(&m_mutex);
        // Copies the value while the lock is held, so it stays whole if another thread writes
        // meanwhile.
        const QVariant found = m_values.value(name(schema, key));
        if (!found.isValid() || found.userType() != type)
            return std::nullopt;
        return found.value<T>();
    }
    // Changes keys but never creates them. With an int installed, setFlag returns false and the
    // old value stays.
    bool write(const char *schema, const char *key, QVariant value)
    {
        QMutexLocker lock(&m_mutex);
        const auto found = m_values.find(name(schema, key));
        if (found == m_values.end() || found->userType() != value.userType())
            return false;
        *found = std::move(value);
        return true;
    }

    // Mutable because the const reads have to lock it too.
    mutable QMutex m_mutex;
    QMap<QString, QVariant> m_values;
};

// A change reaches `reading` only when `answer` is done, so a test can have a change fail and see
// the old state kept. Without a reading, the answer is still given but nothing is stored. There is
// no lock here, so calls must not overlap.
class FakeSoundOutput final : public platform::SoundOutput {
public:
    std::optional<Reading> reading;
    Change answer = Change::done;
    std::optional<Reading> read() override { return reading; }
    Change setVolume(double volume) override
    {
        if (answer == Change::done && reading)
            reading->volume = volume;
        return answer;
    }
    Change setMuted(bool muted) override
    {
        if (answer == Change::done && reading)
            reading->muted = muted;
        return answer;
    }
};

class FakeWifiSwitch final : public platform::WifiSwitch {
public:
    std::optional<bool> on;
    Change answer = Change::done;
    std::optional<bool> isOn() override { return on; }
    // On success this sets the state even if it was unknown before; with another answer `on` keeps
    // what it had, and reading it back shows that nothing changed.
    Change turn(bool next) override
    {
        if (answer == Change::done)
            on = next;
        return answer;
    }
};

// The acts do not touch the states: after lockSession(), isSessionLocked() still returns what the
// test put into `locked`. This lets a test play a session that says done but does not follow.
class FakeSessionControl final : public platform::SessionControl {
public:
    Answer answer = Answer::done; // for every act
    std::optional<QString> suspendAnswer = QStringLiteral("yes");
    std::optional<bool> locked, asleep, saverActive;
    // Suspending is counted here and does not appear in `asked`.
    std::atomic<int> suspended = 0;
    // Written under the mutex but open to direct reading, so a test should read it once the acts
    // are over.
    QStringList asked; // the acts asked for, in order

    Answer lockSession() override { return note(QStringLiteral("lock")); }
    std::optional<bool> isSessionLocked() override { return locked; }
    Answer sleepDisplays() override { return note(QStringLiteral("displays")); }
    std::optional<bool> areDisplaysAsleep() override { return asleep; }
    Answer startScreenSaver() override { return note(QStringLiteral("saver")); }
    std::optional<bool> isScreenSaverActive() override { return saverActive; }
    std::optional<QString> canSuspend() override { return suspendAnswer; }
    Answer suspend() override
    {
        ++suspended;
        return answer;
    }
    Answer endSession(Ending ending) override
    {
        // Any ending other than restart and shutDown is noted as a log-out.
        return note(ending == Ending::restart        ? QStringLiteral("restart")
                        : ending == Ending::shutDown ? QStringLiteral("shutDown")
                                                     : QStringLiteral("logOut"));
    }

private:
    // Notes the act before answering, so refused acts are listed too.
    Answer note(const QString &act)
    {
        QMutexLocker lock(&m_mutex);
        asked << act;
        return answer;
    }
    QMutex m_mutex;
};

// Locks that live as long as their hold; `refuse` makes the next takes fail.
class FakeAwakeHolds final : public platform::AwakeHolds {
public:
    struct Lock {
        bool display = false;
        QString why;
    };
    std::atomic<bool> refuse = false;
    std::atomic<bool> listUnreadable = false;

    std::unique_ptr<platform::AwakeHold> take(bool display, const QString &why) override
    {
        // A refused take stores no lock and does not raise `taken`, which counts successful takes
        // only.
        if (refuse)
            return nullptr;
        QMutexLocker lock(&m_mutex);
        // Numbers start at 1 and are not used again, even after dropAll(). A hold from before can
        // therefore never remove a lock taken later.
        const int id = ++m_next;
        m_locks.insert(id, Lock { display, why });
        ++taken;
        return std::make_unique<Hold>(this, id);
    }
    std::optional<bool> isListed(const QString &why) override
    {
        // Nothing means that the list could not be read, which callers must tell apart from false,
        // where it was read and the lock is not in it.
        if (listUnreadable)
            return std::nullopt;
        QMutexLocker lock(&m_mutex);
        // Locks are told apart by their reason alone, so with two takes for the same reason it
        // stays listed until both are gone.
        for (const Lock &held : std::as_const(m_locks))
            if (held.why == why)
                return true;
        return false;
    }
    QList<Lock> locks() const
    {
        QMutexLocker lock(&m_mutex);
        // QMap sorts by number, so the locks come in the order they were taken.
        return m_locks.values();
    }
    // As if logind had dropped every lock (its holder's descriptor gone).
    void dropAll()
    {
        // The holds themselves live on and `taken` keeps its count. When such a hold ends later,
        // its remove finds nothing and does no harm.
        QMutexLocker lock(&m_mutex);
        m_locks.clear();
    }
    std::atomic<int> taken = 0;

private:
    // Ties a lock to the life of the object returned by take(): destroying it removes the entry.
    // It keeps a plain pointer to the fake, so the fake must outlive its holds.
    struct Hold final : platform::AwakeHold {
        Hold(FakeAwakeHolds *holds, int number)
            : owner(holds)
            , id(number)
        {
        }
        ~Hold() override
        {
            QMutexLocker lock(&owner->m_mutex);
            owner->m_locks.remove(id);
        }
        FakeAwakeHolds *owner;
        int id;
    };
    mutable QMutex m_mutex;
    QMap<int, Lock> m_locks;
    int m_next = 0;
};

// Apps by entry file for the https links; `defaultEntry` is the default.
class FakeLauncher final : public platform::DesktopLauncher {
public:
    QStringList entries;
    std::optional<QString> defaultEntry;
    // The type asked about is ignored, here and in allFor(), so each question gets the same
    // answer.
    std::optional<QString> defaultFor(const QString &) const override { return defaultEntry; }
    QStringList allFor(const QString &) const override { return entries; }
    // Reports success and starts nothing.
    Expected<Done, QString> launch(const QString &, const QStringList &) override { return Done {}; }
    // Takes an entry without checking that it is among `entries`.
    Expected<Done, QString> setDefault(const QString &entry, const QStringList &) override
    {
        defaultEntry = entry;
        return Done {};
    }
};

// The desktop picture and the default browser's change, as a workspace would take them.
class FakePictureWorkspace final : public tools::MacWorkspace {
public:
    std::optional<QUrl> picture;
    // While set, both changes below fail with this and leave the picture and the default browser
    // as they were.
    std::optional<tools::WorkspaceFailure> refusal;
    // Must be set before setDefaultBrowser() is called without a refusal, as it is used there
    // unchecked. Being shared, it lets a test see the new default through the launcher.
    std::shared_ptr<FakeLauncher> launcher;

    // From here to openInBackground() nothing is acted on: questions get an empty answer, and
    // requests to open something fail through refused().
    QCoro::Task<QList<tools::MacApp>> runningApps() override { co_return {}; }
    QCoro::Task<QList<tools::MacApp>> installedApps() override { co_return {}; }
    QCoro::Task<Outcome> open(QUrl) override { co_return refused(); }
    QCoro::Task<Outcome> open(QUrl, std::optional<QUrl>) override { co_return refused(); }
    QCoro::Task<std::optional<QUrl>> defaultAppForFile(QUrl) override { co_return std::nullopt; }
    QCoro::Task<QList<QUrl>> appsToOpen(QUrl) override { co_return {}; }
    QCoro::Task<void> revealInFinder(QList<QUrl>) override { co_return; }
    QCoro::Task<bool> quit(tools::MacApp) override { co_return false; }
    QCoro::Task<std::optional<QUrl>> defaultAppForLink(QUrl) override { co_return std::nullopt; }
    QCoro::Task<Outcome> openSettingsLink(QUrl) override { co_return refused(); }
    QCoro::Task<std::optional<QSet<QString>>> settingsExtensions() override { co_return std::nullopt; }
    QCoro::Task<Outcome> openMapsLink(QUrl) override { co_return refused(); }
    QCoro::Task<Outcome> openWebPage(QUrl) override { co_return refused(); }
    QCoro::Task<Outcome> openWebSearch(QUrl) override { co_return refused(); }
    QCoro::Task<Outcome> openSupportMail(QUrl) override { co_return refused(); }
    QCoro::Task<Outcome> openInBackground(QUrl) override { co_return refused(); }
    // A copy: g++ 12 moves from a member named in co_return.
    QCoro::Task<std::optional<QUrl>> wallpaper() override { co_return std::optional<QUrl>(picture); }
    QCoro::Task<Outcome> setWallpaper(QUrl next) override
    {
        if (refusal)
            co_return unexpected(*refusal);
        picture = next;
        co_return Done {};
    }
    QCoro::Task<Outcome> setDefaultBrowser(QUrl app) override
    {
        if (refusal)
            co_return unexpected(*refusal);
        launcher->defaultEntry = app.toLocalFile();
        co_return Done {};
    }

private:
    static Outcome refused()
    {
        return unexpected(tools::WorkspaceFailure { tools::WorkspaceFailure::Kind::featureUnsupported, {} });
    }
};

} // namespace orvane::testing
