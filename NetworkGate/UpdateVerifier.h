// Decides whether a downloaded update may be used, and stages it: the size and the Ed25519 signature of
// the bytes first (nothing reaches the disk before both pass), then the archive is unpacked and the
// application inside checked (identifier, build, minimum macOS version, code signature, notarisation)
// before it is moved
// into the "Ready" folder with a record of what it is.
#pragma once

#include "NetworkGate/UpdateFailure.h"
#include "NetworkGate/UpdateFeed.h"
#include "OrvaneCore/Expected.h"
#include "Platform/UpdateInstalling.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <variant>

namespace orvane::gate {

// Standard Base64 with its padding and nothing else; none for any other text.
std::optional<QByteArray> decodeBase64Strictly(const QString &text);

// A file of the "Updates" folder that could not be made, written or moved.
struct UpdateFileProblem {
    QString description;
    bool operator==(const UpdateFileProblem &) const = default;
};

using VerifyFailure = std::variant<UpdateFailure, UpdateFileProblem>;

// The build and version recorded beside a staged app.
struct StagedUpdate {
    QString build;
    QString version;
    bool operator==(const StagedUpdate &) const = default;
};

class UpdateVerifier {
public:
    // A verifier for a source whose key is Base64 of a 32-byte Ed25519 public key; none otherwise.
    static std::optional<UpdateVerifier> make(const QString &publicKey, QString team,
                                              QString bundleIdentifier);

    const QByteArray &publicKey() const { return m_publicKey; }
    const QString &team() const { return m_team; }
    const QString &bundleIdentifier() const { return m_bundleIdentifier; }

    // True when `signature` (Base64) is this key's Ed25519 signature of exactly `bytes`.
    bool signatureMatches(const QByteArray &bytes, const QString &signature) const;

    // Checks the downloaded archive and stages its app in `folder`'s "Ready"; the staged app's path.
    Expected<QString, VerifyFailure> verify(const QByteArray &bytes, const UpdateItem &item,
                                            const QString &folder,
                                            const platform::UpdateInstalling &platform) const;

    // The unpacked application's information property list against this source and the expected build.
    Expected<Done, UpdateFailure> checkApp(const QString &app, const QString &expectedBuild,
                                           const platform::UpdateInstalling &platform) const;

    // The unpacked application's code: signed by the source's Developer ID team, then notarised.
    Expected<Done, UpdateFailure> checkCode(const QString &app,
                                            const platform::UpdateInstalling &platform) const;

    // The code requirement of the source: Apple-anchored Developer ID chain, the team, the identifier.
    QString requirement() const;

    bool operator==(const UpdateVerifier &) const = default;

private:
    UpdateVerifier() = default;

    QByteArray m_publicKey;
    QString m_team;
    QString m_bundleIdentifier;
};

// The "build" and "version" of "Ready/update.plist" in `folder`; none when the file cannot be read, is
// not a dictionary of texts, or lacks either.
std::optional<StagedUpdate> readStagedUpdate(const QString &folder);

// Removes a file or folder, ignoring any failure.
void removeQuietly(const QString &path);

} // namespace orvane::gate
