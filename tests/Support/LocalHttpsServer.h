// An HTTPS server on this machine's loopback address for the tests of the transport and of the outside
// services: a certificate it makes itself, one connection at a time on a thread of its own, and a
// handler that writes each answer. It never listens beyond 127.0.0.1.
#pragma once

#include "OrvaneCore/Mutex.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <thread>

namespace orvane::testing {

class LocalHttpsServer {
public:
    // What a handler can do with one connection: read the request it was sent, write bytes, and wait
    // for the test to let it go on.
    class Exchange {
    public:
        QByteArray request; // head and body as received
        virtual ~Exchange() = default;
        virtual bool write(const QByteArray &bytes) = 0;
        // True once the server is being stopped; handlers that stall poll it.
        virtual bool stopping() const = 0;
    };
    using Handler = std::function<void(Exchange &)>;

    struct Options {
        int highestTlsVersion = 0; // an OpenSSL version constant; 0 for the library's newest
    };

    explicit LocalHttpsServer(Handler handler)
        : LocalHttpsServer(std::move(handler), Options())
    {
    }
    LocalHttpsServer(Handler handler, Options options);
    ~LocalHttpsServer();
    LocalHttpsServer(const LocalHttpsServer &) = delete;
    LocalHttpsServer &operator=(const LocalHttpsServer &) = delete;

    bool isListening() const { return m_port != 0; }
    quint16 port() const { return m_port; }
    // The server's certificate as a PEM file, for the client to trust. It names localhost, gate.test
    // and its sub-domains, and 127.0.0.1.
    QString certificatePath() const { return m_folder.filePath(QStringLiteral("server.pem")); }

    int connections() const { return m_connections.load(); }
    QList<QByteArray> requests() const;

    // A plain answer with the given status, headers and body; Content-Length is added when `announce`.
    static QByteArray answer(int status, const QByteArray &body, const QList<QByteArray> &headers = {},
                             bool announce = true);

private:
    void serve();

    Handler m_handler;
    QTemporaryDir m_folder;
    void *m_context = nullptr; // SSL_CTX
    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stopping { false };
    std::atomic<int> m_connections { 0 };
    Mutex<QList<QByteArray>> m_requests;
    std::thread m_thread;
};

} // namespace orvane::testing
