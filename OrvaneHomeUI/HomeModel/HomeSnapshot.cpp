#include "OrvaneHomeUI/HomeModel/HomeSnapshot.h"

#include "OrvaneCore/Mutex.h"
#include "OrvaneSpec/Json/Coding.h"
#include "OrvaneSpec/Json/DamagedFile.h"
#include "OrvaneSpec/Json/JsonFile.h"

#include <QDir>
#include <QFileInfo>

#include <variant>

namespace orvane::homeui {

namespace {

struct HomeSnapshotForm : json::FieldsForm<HomeSnapshotForm, HomeSnapshot> {
    static auto fields()
    {
        return std::tuple {
            json::field<json::Since2001>("read", &HomeSnapshot::read),
            json::field("cleanUp", &HomeSnapshot::cleanUp),
            json::field("sources", &HomeSnapshot::sources),
            json::field("recents", &HomeSnapshot::recents),
            json::field("freeable", &HomeSnapshot::freeable),
            json::field("rebuildable", &HomeSnapshot::rebuildable),
            json::field("storageRead", &HomeSnapshot::storageRead),
        };
    }
};

} // namespace

std::optional<QByteArray> HomeSnapshot::encoded() const
{
    Expected<QByteArray, json::CodingError> bytes = json::encode<HomeSnapshot, HomeSnapshotForm>(*this);
    if (!bytes)
        return std::nullopt;
    return *bytes;
}

std::optional<HomeSnapshot> HomeSnapshot::decoded(const QByteArray &bytes)
{
    Expected<HomeSnapshot, json::CodingError> snapshot = json::decode<HomeSnapshot, HomeSnapshotForm>(bytes);
    if (!snapshot)
        return std::nullopt;
    return std::move(snapshot).value();
}

bool HomeSnapshot::isFresh(const QDateTime &now, double freshSeconds) const
{
    if (!read.isValid())
        return false;
    const double age = double(read.msecsTo(now)) / 1000.0;
    return age < freshSeconds;
}

std::optional<HomeSnapshot> HomeSnapshot::readFile(const QString &path)
{
    Expected<QByteArray, json::FileError> bytes = json::readKeptFile(path, largestFile);
    if (!bytes)
        return std::nullopt;
    return decoded(*bytes);
}

void HomeSnapshot::writeFile(const QString &path, const std::optional<QByteArray> &bytes,
                             const QDateTime &made)
{
    // One write at a time, so that the look at the file's date and the replacing go together.
    static Mutex<std::monostate> writing;
    writing.withLock([&](std::monostate &) {
        // Default permissions for the folder: it sits inside the support folder, which is private already.
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!bytes)
            return;
        // A file that cannot be read now may hold a later snapshot: it stays, and this one is dropped.
        const Expected<QByteArray, json::FileError> kept = json::readKeptFile(path, largestFile);
        if (!kept && !json::nameIsFree(kept.error()))
            return;
        if (const std::optional<HomeSnapshot> later = kept ? decoded(*kept) : std::nullopt;
            later && later->read > made)
            return;
        static_cast<void>(json::writeFileWhole(path, *bytes));
    });
}

} // namespace orvane::homeui
