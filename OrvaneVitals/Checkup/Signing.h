// Who signed a program on disk, cached for the life of the process in one cache shared by the
// checkup and the activity reader.
//
// Linux has no code signatures: readSigner answers "not available" (none), and that answer is cached
// like any other, so callers take their "cannot be read" path (no "unsigned" finding, no false alarm).
// The path rule and the signer's plain name stay, for the signatures a sandbox or a test supplies.
#pragma once

#include "OrvaneCore/Mutex.h"

#include <QHash>
#include <QString>

#include <functional>
#include <optional>

namespace orvane::vitals {

struct Signing {
    Signing() = delete;

    struct Signer {
        std::optional<QString> name; // the leaf certificate's summary, or "Apple"
        bool isSigned = false;
        bool isApple = false;
        std::optional<QString> team;

        // The plain name for sentences: "Apple", the developer's name without role prefix and team,
        // else the team.
        std::optional<QString> signerName() const;
        bool operator==(const Signer &) const = default;
    };

    // What reads a signature: a path to an answer, none when signatures cannot be read.
    using Reader = std::function<std::optional<Signer>(const QString &path)>;

    class Cache {
    public:
        static Cache &shared();
        // The cached answer: an outer none when the path was never read.
        std::optional<std::optional<Signer>> signer(const QString &path) const;
        void store(const std::optional<Signer> &answer, const QString &path);
        qsizetype size() const;

    private:
        Mutex<QHash<QString, std::optional<Signer>>> m_known;
    };

    // The code that speaks for a program: the outermost app bundle holding it, else the path itself.
    static QString codePath(const QString &programPath);
    // The answer for a code path, from `cache` or read with `read` and then kept.
    static std::optional<Signer> signer(const QString &codePath, Cache &cache = Cache::shared(),
                                        const Reader &read = readSigner);
    // Not available on Linux: none.
    static std::optional<Signer> readSigner(const QString &codePath);
};

size_t qHash(const Signing::Signer &signer, size_t seed = 0);

} // namespace orvane::vitals
