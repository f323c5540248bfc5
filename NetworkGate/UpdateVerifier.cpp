/*
 * Takes downloaded bytes through a chain of checks that ends at the first failure, and leaves an
 * accepted app in "Ready". UpdateVerifier holds the source's key, team and identifier, while the
 * platform interface does the unpacking and the code checks. The work happens in "Incoming", which
 * is cleared before and after, and the app changes folders by a rename once its checks have
 * passed. Failures of the update itself and of the file system travel in one variant, so a caller
 * can tell them apart. The record written last in "Ready" is what readStagedUpdate later reads
 * back.
 */
#include "NetworkGate/UpdateVerifier.h"

#include "NetworkGate/Folders.h"
#include "OrvaneCore/FileReading.h"
#include "Platform/CryptoLibrary.h"
#include "Platform/FileNames.h"
#include "Platform/PropertyList.h"
#include "Platform/SystemError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <cstdio>
#include <limits>
#include <memory>

using namespace Qt::StringLiterals;

namespace orvane::gate {

namespace {

constexpr qsizetype ed25519KeyBytes = 32;

// A property list's top-level dictionary: each key with its value when that is text, else none.
using Dictionary = QMap<QString, std::optional<QString>>;

// An entry whose value is not text stays in the result as an empty optional instead of being
// dropped. readStagedUpdate relies on that to refuse such a record, while checkApp sees the same
// none for a missing key and for a non-text value.
std::optional<Dictionary> readDictionary(const QString &path)
{
    // A regular file only, opened without waiting; a property list of a bundle is far below the limit.
    const Expected<QByteArray, FileReadFailure> text = readWholeFile(path, { .sizeLimit = 16 << 20 });
    if (!text)
        return std::nullopt;
    const std::optional<platform::PlistValue> root = platform::readPropertyList(*text);
    if (!root || root->kind != platform::PlistValue::Kind::dictionary)
        return std::nullopt;
    Dictionary dictionary;
    for (const platform::PlistEntry &entry : root->entries)
        dictionary.insert(entry.key, root->stringAt(entry.key));
    return dictionary;
}

// An XML property list of a dictionary of texts; none when a text holds a character XML cannot carry.
std::optional<QByteArray> xmlDictionary(const QList<std::pair<QString, QString>> &entries)
{
    platform::PlistValue dictionary = platform::PlistValue::dictionary();
    for (const auto &[key, value] : entries)
        dictionary.put(key, platform::PlistValue::string(value));
    return platform::writePropertyList(dictionary);
}

UpdateFileProblem fileProblem(int code)
{
    return { platform::SystemError { code }.description() };
}

// Written plainly, not atomically.
Expected<Done, UpdateFileProblem> writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // The order matters: open, then write, then flush. QFile buffers, so a full disk may show up
    // only at the flush; a short count from write is a failure too. The error text is taken while
    // the file object still exists.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()
        || !file.flush())
        return unexpected(UpdateFileProblem { file.errorString() });
    return Done {};
}

Expected<Done, UpdateFileProblem> makeFolder(const QString &path)
{
    if (const std::optional<int> failed = makeFolders(path))
        return unexpected(fileProblem(*failed));
    return Done {};
}

// Every entry, hidden ones included.
QStringList entriesOf(const QString &folder)
{
    // Hidden and system entries count because verify accepts exactly one entry: a stray dot file
    // beside the app must make the archive fail, not go unnoticed.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// The two overloads pick the variant's alternative. They also let a caller pass a bare
// UpdateFailure::BadSignature {}, since C++ applies one user-defined conversion implicitly, not
// two in a row.
VerifyFailure failureOf(UpdateFailure failure)
{
    return VerifyFailure(std::move(failure));
}

VerifyFailure failureOf(UpdateFileProblem problem)
{
    return VerifyFailure(std::move(problem));
}

} // namespace

std::optional<QByteArray> decodeBase64Strictly(const QString &text)
{
    // Refuses text whose padding was dropped. A 32-byte key, for example, is 43 characters and one
    // "=", 44 in all; without the "=" the remainder is 3 and the result is none. Empty text passes
    // and gives an empty array.
    if (text.size() % 4 != 0)
        return std::nullopt;
    // Keeps toLatin1 below lossless: a character outside Latin-1 would otherwise be replaced
    // before the decoder saw it.
    for (const QChar c : text) {
        if (c.unicode() > 0x7F)
            return std::nullopt;
    }
    QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
        text.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return std::move(decoded.decoded);
}

// The constructor is private, so a verifier starts here, with a key of exactly 32 bytes. The team
// and the identifier are taken as given, without a check.
std::optional<UpdateVerifier> UpdateVerifier::make(const QString &publicKey, QString team,
                                                   QString bundleIdentifier)
{
    const std::optional<QByteArray> key = decodeBase64Strictly(publicKey);
    if (!key || key->size() != ed25519KeyBytes)
        return std::nullopt;
    UpdateVerifier verifier;
    verifier.m_publicKey = *key;
    verifier.m_team = std::move(team);
    verifier.m_bundleIdentifier = std::move(bundleIdentifier);
    return verifier;
}

bool UpdateVerifier::signatureMatches(const QByteArray &bytes, const QString &signature) const
{
    // Text that is not strict Base64 counts as no match, so verify reports it as BadSignature like
    // a wrong signature.
    const std::optional<QByteArray> decoded = decodeBase64Strictly(signature);
    if (!decoded)
        return false;
    // Ed25519 signs the whole message in one pass: the archive is held in memory whole.
    return platform::ed25519SignatureMatches(m_publicKey, *decoded, bytes);
}

// The clauses are joined by "and", so the code has to meet all of them. Certificate 1 is the
// issuer of the leaf; the team is compared with the leaf's organisational unit.
QString UpdateVerifier::requirement() const
{
    return u"identifier \""_s + m_bundleIdentifier
        + u"\" and anchor apple generic and certificate 1[field.1.2.840.113635.100.6.2.6] "
          u"and certificate leaf[field.1.2.840.113635.100.6.1.13] and certificate leaf[subject.OU] = \""_s
        + m_team + u"\""_s;
}

Expected<Done, UpdateFailure> UpdateVerifier::checkApp(const QString &app, const QString &expectedBuild,
                                                       const platform::UpdateInstalling &platform) const
{
    const std::optional<Dictionary> info = readDictionary(app + u"/Contents/Info.plist"_s);
    if (!info)
        return unexpected(UpdateFailure(UpdateFailure::NoApp {}));
    // A missing identifier becomes the word "none", which then serves as the value shown in the
    // failure; the build below does the same.
    const QString identifier = info->value(u"CFBundleIdentifier"_s).value_or(u"none"_s);
    if (identifier != m_bundleIdentifier)
        return unexpected(UpdateFailure(UpdateFailure::WrongApp { identifier }));
    const QString build = info->value(u"CFBundleVersion"_s).value_or(u"none"_s);
    if (build != expectedBuild)
        return unexpected(UpdateFailure(UpdateFailure::WrongVersion { build }));
    // An app that states no minimum skips this comparison.
    if (const std::optional<QString> minimum = info->value(u"LSMinimumSystemVersion"_s)) {
        if (!systemMeets(platform.systemVersion(), *minimum))
            return unexpected(UpdateFailure(UpdateFailure::TooNew { *minimum }));
    }
    return Done {};
}

Expected<Done, UpdateFailure> UpdateVerifier::checkCode(const QString &app,
                                                        const platform::UpdateInstalling &platform) const
{
    if (!platform.canReadCode(app))
        return unexpected(UpdateFailure(UpdateFailure::NotSignedByTeam { u"its code cannot be read."_s }));
    // A returned reason means failure and none means success, here and for the notarisation below.
    // The team comes first, so an app failing both is reported as NotSignedByTeam.
    if (std::optional<QString> reason
        = platform.checkCode(app, requirement(), platform::CodeCheck::developerID))
        return unexpected(UpdateFailure(UpdateFailure::NotSignedByTeam { *reason }));
    if (std::optional<QString> reason
        = platform.checkCode(app, u"notarized"_s, platform::CodeCheck::notarisation))
        return unexpected(UpdateFailure(UpdateFailure::NotNotarized { *reason }));
    return Done {};
}

// The feed's length is optional and is compared only when present; the signature is required in
// every case. On success the result is the app's path inside "Ready".
Expected<QString, VerifyFailure> UpdateVerifier::verify(const QByteArray &bytes, const UpdateItem &item,
                                                        const QString &folder,
                                                        const platform::UpdateInstalling &platform) const
{
    // Nothing is written before the size and the signature pass.
    if (item.length && *item.length != bytes.size())
        return unexpected(failureOf(UpdateFailure::WrongLength {}));
    if (!signatureMatches(bytes, item.edSignature))
        return unexpected(failureOf(UpdateFailure::BadSignature {}));

    const QString incoming = folder + u"/Incoming"_s;
    // Clears what an interrupted earlier run may have left, so that old entries do not mix with
    // the newly unpacked ones.
    removeQuietly(incoming);
    if (Expected<Done, UpdateFileProblem> made = makeFolder(incoming); !made)
        return unexpected(failureOf(made.error()));

    // From here on every way out removes "Incoming".
    const auto staged = [&]() -> Expected<QString, VerifyFailure> {
        // These steps sit in a lambda called on the spot, so each early return leaves the lambda
        // and still reaches the clean-up after it.
        const QString archive = incoming + u"/update.aar"_s;
        if (Expected<Done, UpdateFileProblem> written = writeFile(archive, bytes); !written)
            return unexpected(failureOf(written.error()));
        const QString unpacked = incoming + u"/App"_s;
        if (Expected<Done, UpdateFileProblem> made = makeFolder(unpacked); !made)
            return unexpected(failureOf(made.error()));
        if (!platform.unpack(archive, unpacked))
            return unexpected(failureOf(UpdateFailure::UnreadableArchive {}));

        const QStringList entries = entriesOf(unpacked);
        if (entries.size() != 1 || platform::extensionOf(entries.first()) != u"app")
            return unexpected(failureOf(UpdateFailure::NoApp {}));
        const QString app = unpacked + u"/"_s + entries.first();
        if (Expected<Done, UpdateFailure> checked = checkApp(app, item.build, platform); !checked)
            return unexpected(failureOf(checked.error()));
        if (Expected<Done, UpdateFailure> signedBy = checkCode(app, platform); !signedBy)
            return unexpected(failureOf(signedBy.error()));

        // The earlier staged update is given up only now, after every check has passed; a refused
        // download leaves it in place. A failure from here on no longer brings it back.
        const QString ready = folder + u"/Ready"_s;
        removeQuietly(ready);
        if (Expected<Done, UpdateFileProblem> made = makeFolder(ready); !made)
            return unexpected(failureOf(made.error()));
        const QString placed = ready + u"/"_s + entries.first();
        // Both paths lie under the same folder, so the rename normally stays on one file system
        // and moves the bundle without copying it.
        if (std::rename(QFile::encodeName(app).constData(), QFile::encodeName(placed).constData()) != 0)
            return unexpected(failureOf(fileProblem(errno)));
        // Written after the move, so a failed rename does not get a new record describing an app
        // that is not there.
        const std::optional<QByteArray> record
            = xmlDictionary({ { u"build"_s, item.build }, { u"version"_s, item.shortVersion } });
        // No system call failed here, so EINVAL stands in to give the failure a description.
        if (!record)
            return unexpected(failureOf(fileProblem(EINVAL)));
        if (Expected<Done, UpdateFileProblem> written = writeFile(ready + u"/update.plist"_s, *record);
            !written)
            return unexpected(failureOf(written.error()));
        return placed;
    }();
    // On success the app has already moved out, so this takes away the archive and the emptied
    // "App" folder.
    removeQuietly(incoming);
    return staged;
}

// Looks at the record alone and does not check that the app is still beside it. Further keys are
// accepted as long as their values are text.
std::optional<StagedUpdate> readStagedUpdate(const QString &folder)
{
    const std::optional<Dictionary> record = readDictionary(folder + u"/Ready/update.plist"_s);
    if (!record)
        return std::nullopt;
    for (const std::optional<QString> &value : *record) {
        if (!value)
            return std::nullopt; // a dictionary of texts only
    }
    const std::optional<QString> build = record->value(u"build"_s);
    const std::optional<QString> version = record->value(u"version"_s);
    if (!build || !version)
        return std::nullopt;
    return StagedUpdate { *build, *version };
}

// isDir follows symbolic links, hence the second test: a link to a folder is removed as a link and
// the folder it points to keeps its contents. A path that does not exist goes to QFile::remove,
// whose failure is ignored.
void removeQuietly(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

} // namespace orvane::gate
