/*
 * Makes a throwaway key and self-signed certificate, saves the certificate as PEM, and answers TLS
 * connections on a loopback port from one background thread. The constructor does the setup in
 * order and returns early when the certificate, the PEM file or the socket fails; the port is set
 * after those steps, so port zero means that no thread was started. The thread takes a connection
 * through handshake, request, record and handler before it accepts the next. It shares an atomic
 * stop flag, an atomic connection count and a locked request list with the test's threads. The
 * destructor raises the flag and joins before it frees what the thread uses.
 */
#include "tests/Support/LocalHttpsServer.h"

#include <QFile>

#include <arpa/inet.h>
#include <chrono>
#include <memory>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

namespace orvane::testing {

namespace {

// Owns both OpenSSL objects, so the early returns of makeCertificate free them; a pair of null
// pointers reports failure.
struct KeyAndCertificate {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key { nullptr, &EVP_PKEY_free };
    std::unique_ptr<X509, decltype(&X509_free)> certificate { nullptr, &X509_free };
};

bool addExtension(X509 *certificate, int nid, const char *value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // Issuer and subject are the same certificate, because it signs itself.
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION *extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (extension == nullptr)
        return false;
    // X509_add_ext stores a copy, so the extension is freed here whether or not it was added.
    const bool added = X509_add_ext(certificate, extension, -1) == 1;
    X509_EXTENSION_free(extension);
    return added;
}

// A self-signed P-256 certificate for the loopback names, valid from an hour ago for a day.
KeyAndCertificate makeCertificate()
{
    KeyAndCertificate made;
    made.key.reset(EVP_EC_gen("P-256"));
    made.certificate.reset(X509_new());
    X509 *cert = made.certificate.get();
    if (!made.key || cert == nullptr)
        return {};
    // The field counts from zero: 2 means X.509 v3, the version that may carry extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, made.key.get());
    X509_NAME *name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("localhost"),
                               -1, -1, 0);
    X509_set_issuer_name(cert, name);
    // The extensions go in before signing because the signature covers them. The wildcard spans
    // one label: a.gate.test matches, a.b.gate.test does not.
    if (!addExtension(cert, NID_subject_alt_name, "DNS:localhost,DNS:gate.test,DNS:*.gate.test,IP:127.0.0.1")
        || !addExtension(cert, NID_basic_constraints, "critical,CA:TRUE")
        || X509_sign(cert, made.key.get(), EVP_sha256()) == 0)
        return {};
    return made;
}

// Borrows the connection and the stop flag; it lives on serve's stack for one connection, so a
// handler must not keep it after returning.
class TlsExchange final : public LocalHttpsServer::Exchange {
public:
    TlsExchange(SSL *ssl, const std::atomic<bool> &stop)
        : m_ssl(ssl)
        , m_stop(stop)
    {
    }
    bool write(const QByteArray &bytes) override
    {
        return bytes.isEmpty() || SSL_write(m_ssl, bytes.constData(), int(bytes.size())) == int(bytes.size());
    }
    bool stopping() const override { return m_stop.load(); }

private:
    SSL *m_ssl;
    const std::atomic<bool> &m_stop;
};

// Reads a request head and the body its Content-Length announces.
QByteArray readRequest(SSL *ssl)
{
    QByteArray received;
    char buffer[4096];
    while (true) {
        const qsizetype headEnd = received.indexOf("\r\n\r\n");
        if (headEnd >= 0) {
            qsizetype length = 0;
            for (const QByteArray &line : received.left(headEnd).split('\n')) {
                // The prefix is 15 characters long, and trimming drops the carriage return that
                // splitting at the newline leaves. Without this header the length stays 0 and the
                // request ends with its head.
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
            }
            // With the head ending at 50 and a Content-Length of 10, the request is whole at 50 +
            // 4 + 10 = 64 bytes.
            if (received.size() >= headEnd + 4 + length)
                return received;
        }
        const int n = SSL_read(ssl, buffer, sizeof buffer);
        // A closed or failed connection yields what came so far, perhaps nothing; serve still
        // records it and runs the handler.
        if (n <= 0)
            return received;
        received.append(buffer, n);
    }
}

} // namespace

LocalHttpsServer::LocalHttpsServer(Handler handler, Options options)
    : m_handler(std::move(handler))
{
    // A client that abandons an answer closes its end; writing on must not end the test program.
    ::signal(SIGPIPE, SIG_IGN);
    const KeyAndCertificate made = makeCertificate();
    if (!made.certificate)
        return;
    QFile pem(certificatePath());
    if (!pem.open(QIODevice::WriteOnly))
        return;
    BIO *bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, made.certificate.get());
    char *data = nullptr;
    // The bytes belong to the BIO, so they are written out before it is freed.
    const long size = BIO_get_mem_data(bio, &data);
    pem.write(data, size);
    pem.close();
    BIO_free(bio);

    SSL_CTX *context = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(context, made.certificate.get());
    SSL_CTX_use_PrivateKey(context, made.key.get());
    if (options.highestTlsVersion != 0) {
        // Old protocol versions need the lowest security level to be offered at all.
        SSL_CTX_set_security_level(context, 0);
        SSL_CTX_set_cipher_list(context, "DEFAULT:@SECLEVEL=0");
        SSL_CTX_set_min_proto_version(context, TLS1_VERSION);
        SSL_CTX_set_max_proto_version(context, options.highestTlsVersion);
    }
    m_context = context;

    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The address still holds port 0, so bind takes a free port and getsockname writes back which
    // one.
    if (::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::listen(m_listener, 8) != 0
        || ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return;
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { serve(); });
}

LocalHttpsServer::~LocalHttpsServer()
{
    m_stopping = true;
    // An idle serve wakes every 50 ms and sees the flag; a running handler holds up the join until
    // it returns.
    if (m_thread.joinable())
        m_thread.join();
    if (m_listener >= 0)
        ::close(m_listener);
    SSL_CTX_free(static_cast<SSL_CTX *>(m_context));
}

QList<QByteArray> LocalHttpsServer::requests() const
{
    return m_requests.withLock([](const QList<QByteArray> &all) { return all; });
}

void LocalHttpsServer::serve()
{
    while (!m_stopping) {
        pollfd waiting { m_listener, POLLIN, 0 };
        if (::poll(&waiting, 1, 50) <= 0)
            continue;
        const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        // Counted before the handshake, so a client that refuses the certificate adds a connection
        // but no request.
        ++m_connections;
        SSL *ssl = SSL_new(static_cast<SSL_CTX *>(m_context));
        SSL_set_fd(ssl, connection);
        if (SSL_accept(ssl) == 1) {
            TlsExchange exchange(ssl, m_stopping);
            exchange.request = readRequest(ssl);
            // Recorded before the handler runs, so a test can see the request while the handler
            // stalls.
            m_requests.withLock([&exchange](QList<QByteArray> &all) { all.append(exchange.request); });
            m_handler(exchange);
            SSL_shutdown(ssl);
        }
        ERR_clear_error();
        // SSL_set_fd leaves the descriptor with the caller, so SSL_free does not close it.
        SSL_free(ssl);
        ::close(connection);
    }
}

QByteArray LocalHttpsServer::answer(int status, const QByteArray &body, const QList<QByteArray> &headers,
                                    bool announce)
{
    QByteArray text = "HTTP/1.1 " + QByteArray::number(status) + " Answer\r\nConnection: close\r\n";
    for (const QByteArray &header : headers)
        text += header + "\r\n";
    // Without the length, the client can tell the body's end only by the connection closing.
    if (announce)
        text += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    return text + "\r\n" + body;
}

} // namespace orvane::testing
