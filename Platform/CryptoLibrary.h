// The system's crypto library (OpenSSL's libcrypto) for the two things the application asks of it: a
// SHA-256 digest of bytes handed over in pieces, and an Ed25519 signature check. The library and what it
// brings are loaded the first time either is used, not with the application, so a start that hashes
// and checks nothing spends nothing on them.
#pragma once

#include <QByteArray>

#include <cstddef>
#include <optional>

namespace orvane::platform {

class Sha256Digest {
public:
    // Ready to take bytes, unless the library or its SHA-256 cannot be had (see ready()).
    Sha256Digest();
    ~Sha256Digest();
    Sha256Digest(const Sha256Digest &) = delete;
    Sha256Digest &operator=(const Sha256Digest &) = delete;

    bool ready() const { return m_context != nullptr; }
    // False when the digest could not take them; the digest is then of no use.
    bool add(const char *bytes, std::size_t size);
    // The 32 bytes of the digest of everything added; none when the library failed. Once only.
    std::optional<QByteArray> finish();

private:
    void *m_context = nullptr;
};

// Whether `signature` is the Ed25519 signature of `message` by the holder of `publicKey` (32 bytes);
// false also when the library cannot be had.
bool ed25519SignatureMatches(const QByteArray &publicKey, const QByteArray &signature,
                             const QByteArray &message);

} // namespace orvane::platform
