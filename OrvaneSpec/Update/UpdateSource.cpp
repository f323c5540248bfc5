/*
 * Builds the two fixed update sources, one from the build's values and one with updates not set
 * up, and gives the hashes for sources and check states. Each source is made once, at the first
 * call, and shared by reference from then on.
 */
#include "OrvaneSpec/Update/UpdateSource.h"

#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/BuildValues.h"

namespace orvane {

namespace {

std::optional<QString> buildText(const char *value)
{
    const QString text = QString::fromUtf8(value);
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

} // namespace

const UpdateSource &UpdateSource::release()
{
    static const UpdateSource source = [] {
        UpdateSource s;
        // The address is not checked: a malformed one still gives a present feed, and `isSetUp`
        // looks only at presence.
        if (const std::optional<QString> address = buildText(build::updateFeed))
            s.feed = QUrl(*address);
        s.publicKey = buildText(build::updatePublicKey);
        s.team = QString::fromUtf8(build::updateTeam);
        s.bundleIdentifier = QString::fromUtf8(build::bundleIdentifier);
        return s;
    }();
    return source;
}

const UpdateSource &UpdateSource::unset()
{
    // Filled by position, so the order must follow the members in the header. Calling `release`
    // here means that `release` must never call `unset`.
    static const UpdateSource source { std::nullopt, std::nullopt, release().team,
                                       release().bundleIdentifier };
    return source;
}

// Covers the same members as the comparison, so equal sources hash alike.
size_t qHash(const UpdateSource &v, size_t seed)
{
    return hashFields(seed, v.feed, v.publicKey, v.team, v.bundleIdentifier);
}

size_t qHash(const UpdateStatus::UpToDate &v, size_t seed)
{
    return hashFields(seed, v.checked);
}

size_t qHash(const UpdateStatus::Downloading &v, size_t seed)
{
    return hashFields(seed, v.version);
}

size_t qHash(const UpdateStatus::Ready &v, size_t seed)
{
    return hashFields(seed, v.version);
}

size_t qHash(const UpdateStatus::Failed &v, size_t seed)
{
    return hashFields(seed, v.sentence);
}

size_t qHash(const UpdateStatus &v, size_t seed)
{
    return hashFields(seed, v.value);
}

} // namespace orvane
