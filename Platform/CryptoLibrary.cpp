/*
 * Computes SHA-256 digests and checks Ed25519 signatures through libcrypto functions found at run
 * time. Both uses go through crypto(), which loads the library once for the process and hands out
 * one shared table of functions. A digest holds its context from construction until finish() or
 * destruction, and a context that is not null also proves that the table was loaded.
 */
#include "Platform/CryptoLibrary.h"

#include "Platform/SystemLibrary.h"

#include <memory>
#include <openssl/evp.h>

namespace orvane::platform {

namespace {

// Each row pairs a member name used in this code with the libcrypto function it stands for; a new
// function needs a row here before it can be called through crypto().
#define ORVANE_CRYPTO_FUNCTIONS(F)                                                                           \
    F(sha256, EVP_sha256)                                                                                    \
    F(contextNew, EVP_MD_CTX_new)                                                                            \
    F(contextFree, EVP_MD_CTX_free)                                                                          \
    F(digestInit, EVP_DigestInit_ex)                                                                         \
    F(digestUpdate, EVP_DigestUpdate)                                                                        \
    F(digestFinal, EVP_DigestFinal_ex)                                                                       \
    F(keyFromRawPublic, EVP_PKEY_new_raw_public_key)                                                         \
    F(keyFree, EVP_PKEY_free)                                                                                \
    F(verifyInit, EVP_DigestVerifyInit)                                                                      \
    F(verify, EVP_DigestVerify)
struct CryptoFunctions {
    ORVANE_LIBRARY_FUNCTIONS(takeFrom, ORVANE_CRYPTO_FUNCTIONS)
};

// The soname of the OpenSSL the headers describe (libcrypto.so.3 for OpenSSL 3).
#define ORVANE_CRYPTO_NAME_OF(major) "libcrypto.so." #major
// The extra step is needed because # does not expand its argument: called directly, the inner
// macro would give "libcrypto.so.OPENSSL_VERSION_MAJOR" instead of "libcrypto.so.3".
#define ORVANE_CRYPTO_NAME(major) ORVANE_CRYPTO_NAME_OF(major)
constexpr const char *cryptoSoname = ORVANE_CRYPTO_NAME(OPENSSL_VERSION_MAJOR);

// None when the library or one of its functions is missing.
const CryptoFunctions *crypto()
{
    // A local static is initialised once even when threads race for it. A failed load is kept as
    // well, so it is not tried again in this process.
    static const std::optional<CryptoFunctions> loaded = []() -> std::optional<CryptoFunctions> {
        platform::SystemLibrary library(cryptoSoname);
        CryptoFunctions found;
        found.takeFrom(library);
        if (!library.complete())
            return std::nullopt;
        return found;
    }();
    return loaded ? &*loaded : nullptr;
}

const unsigned char *unsignedBytes(const QByteArray &bytes)
{
    return reinterpret_cast<const unsigned char *>(bytes.constData());
}

} // namespace

Sha256Digest::Sha256Digest()
{
    const CryptoFunctions *functions = crypto();
    if (!functions)
        return;
    EVP_MD_CTX *context = functions->contextNew();
    // The context is stored only after a successful start; otherwise it is freed at once and
    // ready() stays false.
    if (context && functions->digestInit(context, functions->sha256(), nullptr) == 1)
        m_context = context;
    else if (context)
        functions->contextFree(context);
}

Sha256Digest::~Sha256Digest()
{
    // finish() sets the pointer to null after freeing, so the context is not freed a second time
    // here.
    if (m_context)
        crypto()->contextFree(static_cast<EVP_MD_CTX *>(m_context));
}

bool Sha256Digest::add(const char *bytes, std::size_t size)
{
    return m_context && crypto()->digestUpdate(static_cast<EVP_MD_CTX *>(m_context), bytes, size) == 1;
}

std::optional<QByteArray> Sha256Digest::finish()
{
    if (!m_context)
        return std::nullopt;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    const bool done = crypto()->digestFinal(static_cast<EVP_MD_CTX *>(m_context), digest, &length) == 1;
    // Freed whether or not the final step succeeded; from then on add() returns false and another
    // finish() returns none.
    crypto()->contextFree(static_cast<EVP_MD_CTX *>(m_context));
    m_context = nullptr;
    if (!done)
        return std::nullopt;
    return QByteArray(reinterpret_cast<const char *>(digest), qsizetype(length));
}

bool ed25519SignatureMatches(const QByteArray &publicKey, const QByteArray &signature,
                             const QByteArray &message)
{
    const CryptoFunctions *functions = crypto();
    if (!functions)
        return false;
    const auto freeKey = [functions](EVP_PKEY *key) { functions->keyFree(key); };
    const auto freeContext = [functions](EVP_MD_CTX *context) { functions->contextFree(context); };
    // A key of the wrong length gives a null pointer here, which ends in false below.
    const std::unique_ptr<EVP_PKEY, decltype(freeKey)> key(
        functions->keyFromRawPublic(EVP_PKEY_ED25519, nullptr, unsignedBytes(publicKey),
                                    size_t(publicKey.size())),
        freeKey);
    const std::unique_ptr<EVP_MD_CTX, decltype(freeContext)> context(functions->contextNew(), freeContext);
    // The digest argument is null because Ed25519 does its own hashing. The check succeeds only on
    // exactly 1, since OpenSSL also reports errors with negative values.
    if (!key || !context || functions->verifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // Ed25519 signs the whole message in one pass.
    return functions->verify(context.get(), unsignedBytes(signature), size_t(signature.size()),
                             unsignedBytes(message), size_t(message.size()))
        == 1;
}

} // namespace orvane::platform
