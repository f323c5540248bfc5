/*
 * Runs each HTTPS hop with libcurl on a pool thread and hands one TransferOutcome back to the
 * waiting coroutine. run() queues the work; perform() sets up a handle, drives it until it ends or
 * is cancelled, and sorts the result into an answer, an overflow or a failure. While multiPerform
 * works, libcurl calls onHeader, onBody and onOpenSocket on that same thread, and they fill the
 * hop's HopState without a lock. Redirects are not followed here: a 3xx answer goes back to the
 * caller like any other.
 */
#include "NetworkGate/CurlTransport.h"

#include "OrvaneSpec/Concurrency/Handoff.h"
#include "Platform/Connectivity.h"
#include "Platform/SystemLibrary.h"

#include <QStringDecoder>
#include <QThreadPool>

#include <curl/curl.h>
#include <optional>
#include <sys/socket.h>

namespace orvane::gate {

// The returned policy holds no state of its own; onOpenSocket asks it about each address on the
// hop's worker thread.
AddressPolicy publicAddressesOnly()
{
    return [](const IpAddress &address) { return address.isPublic(); };
}

// Each queued hop holds a shared pointer to this, so the options and the stopping flag stay valid
// for as long as a hop may read them.
struct CurlTransport::Shared {
    Shared(const platform::Connectivity &c, Options o)
        : connectivity(c)
        , options(std::move(o))
    {
    }

    // Only a reference: the connectivity object must outlive the transport and its hops.
    const platform::Connectivity &connectivity;
    Options options;
    CancellationFlag stopping; // cancelled when the transport goes
    QThreadPool pool;
};

namespace {

// libcurl, with the TLS, LDAP, SSH and Kerberos libraries it brings, is loaded and set up the first time
// a hop runs, so that a start that fetches nothing loads none of them. The functions are those of the
// library's one ABI (soname 4) the headers describe.
#define ORVANE_CURL_FUNCTIONS(F)                                                                             \
    F(globalInit, curl_global_init)                                                                          \
    F(easyInit, curl_easy_init)                                                                              \
    F(easyCleanup, curl_easy_cleanup)                                                                        \
    F(easySetopt, curl_easy_setopt)                                                                          \
    F(easyGetinfo, curl_easy_getinfo)                                                                        \
    F(multiInit, curl_multi_init)                                                                            \
    F(multiCleanup, curl_multi_cleanup)                                                                      \
    F(multiAddHandle, curl_multi_add_handle)                                                                 \
    F(multiRemoveHandle, curl_multi_remove_handle)                                                           \
    F(multiPerform, curl_multi_perform)                                                                      \
    F(multiInfoRead, curl_multi_info_read)                                                                   \
    F(multiPoll, curl_multi_poll)                                                                            \
    F(multiWakeup, curl_multi_wakeup)                                                                        \
    F(slistAppend, curl_slist_append)                                                                        \
    F(slistFreeAll, curl_slist_free_all)
// The code below calls libcurl through these members alone; a further libcurl function has to be
// added to the list above first.
struct CurlLibrary {
    ORVANE_LIBRARY_FUNCTIONS(takeFrom, ORVANE_CURL_FUNCTIONS)
};

// None when the library, one of its functions or its set-up is missing.
const CurlLibrary *curlLibrary()
{
    // A function-local static is set up once, even when several hops arrive together, which also
    // keeps curl_global_init from running twice. A failure is remembered too: later hops get null
    // without another try.
    static const std::optional<CurlLibrary> loaded = []() -> std::optional<CurlLibrary> {
        platform::SystemLibrary library("libcurl.so.4");
        CurlLibrary found;
        found.takeFrom(library);
        if (!library.complete() || found.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            return std::nullopt;
        return found;
    }();
    return loaded ? &*loaded : nullptr;
}

// What the callbacks of one hop collect while it runs; touched only by the hop's worker thread.
struct HopState {
    qint64 limit = 0;
    // An empty policy admits nothing: onOpenSocket then refuses every address.
    AddressPolicy policy;
    TransferOutcome outcome;
    bool finalHead = false; // the head of the final (not 1xx) answer is being read
};

// Latin-1 gives every byte a character, so the fallback cannot fail. The bytes of "c", E9, "de"
// are not valid UTF-8 and become "céde".
QString headerText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

// libcurl calls this once for each header line, status lines and the closing blank line included.
// Returning anything but the given length makes it abort the transfer.
size_t onHeader(char *data, size_t size, size_t count, void *user)
{
    auto *state = static_cast<HopState *>(user);
    const size_t length = size * count;
    const QByteArray line = QByteArray(data, qsizetype(length)).trimmed();

    if (line.startsWith("HTTP/")) {
        // A new answer head: an interim 1xx answer is followed by the real one, which starts afresh.
        const QList<QByteArray> parts = line.split(' ');
        bool read = false;
        // "HTTP/1.1 103 Early Hints" gives 103, so finalHead stays false and the header lines
        // after it are skipped; "HTTP/2 200" gives 200 and starts the collecting. A status that is
        // not a number counts as not final.
        const qint64 code = parts.size() > 1 ? parts.at(1).toLongLong(&read) : 0;
        state->outcome.headers.clear();
        state->outcome.status.reset();
        state->finalHead = read && code >= 200;
        if (state->finalHead)
            state->outcome.status = code;
        return length;
    }
    if (line.isEmpty()) {
        // The end of a head: an answer announced as larger than the limit is abandoned before its body.
        if (state->finalHead) {
            bool read = false;
            const qint64 announced
                = state->outcome.headers.value(QStringLiteral("content-length")).toLongLong(&read);
            // With a limit of 2000, an announced 2000 goes on and 2001 stops here. An absent or
            // unreadable length is let through, and onBody then counts the real bytes.
            if (read && announced > state->limit) {
                state->outcome.overflowed = true;
                return 0; // aborts the transfer
            }
        }
        return length;
    }
    const qsizetype colon = line.indexOf(':');
    if (colon > 0 && state->finalHead) {
        // Names are stored in lower case, so "Content-Length" is found under the "content-length"
        // asked for above.
        const QString name = QString::fromLatin1(line.left(colon).trimmed()).toLower();
        state->outcome.headers.insert(name, headerText(line.mid(colon + 1).trimmed()));
    }
    return length;
}

size_t onBody(char *data, size_t size, size_t count, void *user)
{
    auto *state = static_cast<HopState *>(user);
    const size_t length = size * count;
    if (state->outcome.overflowed)
        return 0;
    // The check comes before the append, so the body never grows past the limit: with 1500 bytes
    // held and a limit of 2000, a chunk of 500 still fits, while one of 501 empties the body and
    // ends the transfer.
    if (state->outcome.body.size() + qint64(length) > state->limit) {
        state->outcome.overflowed = true;
        state->outcome.body.clear();
        return 0; // aborts the transfer: nothing past the limit is kept
    }
    state->outcome.body.append(data, qsizetype(length));
    return length;
}

// Called for each address before a connection to it is opened.
curl_socket_t onOpenSocket(void *user, curlsocktype, curl_sockaddr *address)
{
    // The policy sees the numeric address that is about to be connected to, not the host name, so
    // it judges what the name really resolved to for this connection.
    auto *state = static_cast<HopState *>(user);
    const std::optional<IpAddress> ip = IpAddress::fromSockaddr(&address->addr);
    if (!ip || !state->policy || !state->policy(*ip)) {
        // Only the first refused address is kept for the report; libcurl may go on to the name's
        // next address after this one.
        if (!state->outcome.refusedAddress)
            state->outcome.refusedAddress = ip ? ip->text() : QStringLiteral("an unknown address");
        return CURL_SOCKET_BAD;
    }
    // SOCK_CLOEXEC keeps the connection from being inherited by programs this process starts.
    return ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
}

bool isTlsFailure(CURLcode code)
{
    switch (code) {
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_CRL_BADFILE:
        return true;
    default:
        return false;
    }
}

// The connectivity is asked only where being offline would explain the error: a name that does not
// resolve is notConnected when offline and hostNotFound otherwise. A connection that failed after
// the policy refused an address stays "other", which lets perform() keep that address in the
// outcome.
TransferFailure failureOf(CURLcode code, const HopState &state, const platform::Connectivity &connectivity)
{
    using Kind = TransferFailure::Kind;
    if (code == CURLE_OPERATION_TIMEDOUT)
        return { Kind::timedOut, int(code) };
    if (isTlsFailure(code))
        return { Kind::insecure, int(code) };
    if (code == CURLE_COULDNT_RESOLVE_HOST)
        return { connectivity.isOffline() ? Kind::notConnected : Kind::hostNotFound, int(code) };
    if (code == CURLE_COULDNT_CONNECT && !state.outcome.refusedAddress && connectivity.isOffline())
        return { Kind::notConnected, int(code) };
    return { Kind::other, int(code) };
}

// Owns everything libcurl needs for one hop. Either handle may be null after construction, so
// perform() checks both before use.
struct Easy {
    const CurlLibrary &curl;
    CURL *handle = curl.easyInit();
    CURLM *multi = curl.multiInit();
    curl_slist *headers = nullptr;
    curl_slist *resolve = nullptr;

    explicit Easy(const CurlLibrary &library)
        : curl(library)
    {
    }
    Easy(const Easy &) = delete;
    Easy &operator=(const Easy &) = delete;
    ~Easy()
    {
        // The order matters: the easy handle leaves the multi handle before either is destroyed,
        // and the lists go last, because libcurl keeps pointers to them instead of copies. Freeing
        // a null list does nothing.
        if (multi != nullptr && handle != nullptr)
            curl.multiRemoveHandle(multi, handle);
        if (handle != nullptr)
            curl.easyCleanup(handle);
        if (multi != nullptr)
            curl.multiCleanup(multi);
        curl.slistFreeAll(headers);
        curl.slistFreeAll(resolve);
    }
};

void configure(Easy &easy, const TransferRequest &request, const TransferLimits &limits,
               const CurlTransport::Options &options, HopState &state, const QByteArray &url)
{
    CURL *h = easy.handle;
    const CurlLibrary &curl = easy.curl;
    curl.easySetopt(h, CURLOPT_URL, url.constData());
    curl.easySetopt(h, CURLOPT_PROTOCOLS_STR, "https");
    curl.easySetopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    // With this off, a new address named by the server is not contacted within this hop.
    curl.easySetopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl.easySetopt(h, CURLOPT_PROXY, ""); // never a proxy, whatever the environment says
    // This is the lowest version accepted; TLS 1.3 can still be agreed on.
    curl.easySetopt(h, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    curl.easySetopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 demands that the certificate names the requested host.
    curl.easySetopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl.easySetopt(h, CURLOPT_NETRC, long(CURL_NETRC_IGNORED));
    // Hops run on several threads at once, and libcurl must not use signals for its timeouts
    // there.
    curl.easySetopt(h, CURLOPT_NOSIGNAL, 1L);
    // Zero would mean no limit at all to libcurl, so a timeout of 0 or less becomes 1 millisecond.
    curl.easySetopt(h, CURLOPT_TIMEOUT_MS, long(std::max<qint64>(1, limits.timeout.count())));
    curl.easySetopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(std::max<qint64>(1, limits.timeout.count())));
    if (!options.trustedCertificates.isEmpty()) {
        const QByteArray path = options.trustedCertificates.toLocal8Bit();
        curl.easySetopt(h, CURLOPT_CAINFO, path.constData()); // copied by libcurl
        // Clears the default certificate directory, so that only the given file decides what is
        // trusted.
        curl.easySetopt(h, CURLOPT_CAPATH, nullptr);
    }
    // slistAppend copies the text, so the temporary byte arrays may go at the end of each
    // statement.
    for (const QString &entry : options.resolve)
        easy.resolve = curl.slistAppend(easy.resolve, entry.toLatin1().constData());
    if (easy.resolve != nullptr)
        curl.easySetopt(h, CURLOPT_RESOLVE, easy.resolve);

    for (const auto &[name, value] : request.headers)
        easy.headers = curl.slistAppend(easy.headers, QByteArray(name + ": " + value).constData());
    // No "Expect: 100-continue" round trip: the body is small and sent at once.
    easy.headers = curl.slistAppend(easy.headers, "Expect:");
    curl.easySetopt(h, CURLOPT_HTTPHEADER, easy.headers);

    if (request.method == "POST") {
        const QByteArray body = request.body.value_or(QByteArray());
        curl.easySetopt(h, CURLOPT_POST, 1L);
        // The size has to be set before COPYPOSTFIELDS, which copies that many bytes at once; a
        // body with zero bytes in it therefore arrives whole, and the local array may go
        // afterwards.
        curl.easySetopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
        curl.easySetopt(h, CURLOPT_COPYPOSTFIELDS, body.constData());
    } else {
        curl.easySetopt(h, CURLOPT_HTTPGET, 1L);
        // Any other method only replaces the word GET in the request; request.body is sent for
        // POST alone.
        if (request.method != "GET")
            curl.easySetopt(h, CURLOPT_CUSTOMREQUEST, request.method.constData());
    }

    curl.easySetopt(h, CURLOPT_HEADERFUNCTION, &onHeader);
    curl.easySetopt(h, CURLOPT_HEADERDATA, &state);
    curl.easySetopt(h, CURLOPT_WRITEFUNCTION, &onBody);
    curl.easySetopt(h, CURLOPT_WRITEDATA, &state);
    curl.easySetopt(h, CURLOPT_OPENSOCKETFUNCTION, &onOpenSocket);
    curl.easySetopt(h, CURLOPT_OPENSOCKETDATA, &state);
}

// Must run before the easy handle is cleaned up: the address text belongs to the handle and is
// copied here. Headers and bodies are added up, so 300 header bytes and a 200 byte body count as
// 500.
void collectCounts(const CurlLibrary &curl, CURL *h, TransferOutcome &outcome)
{
    long requestHeaders = 0;
    long answerHeaders = 0;
    curl_off_t uploaded = 0;
    curl_off_t downloaded = 0;
    curl.easyGetinfo(h, CURLINFO_REQUEST_SIZE, &requestHeaders);
    curl.easyGetinfo(h, CURLINFO_SIZE_UPLOAD_T, &uploaded);
    curl.easyGetinfo(h, CURLINFO_HEADER_SIZE, &answerHeaders);
    curl.easyGetinfo(h, CURLINFO_SIZE_DOWNLOAD_T, &downloaded);
    outcome.bytesSent = qint64(requestHeaders) + qint64(uploaded);
    outcome.bytesReceived = qint64(answerHeaders) + qint64(downloaded);
    char *ip = nullptr;
    if (curl.easyGetinfo(h, CURLINFO_PRIMARY_IP, &ip) == CURLE_OK && ip != nullptr && *ip != '\0')
        outcome.remoteAddress = QString::fromLatin1(ip);
}

TransferOutcome perform(const TransferRequest &request, const TransferLimits &limits, AddressPolicy policy,
                        const CancellationFlag &cancel, const CurlTransport::Options &options,
                        const platform::Connectivity &connectivity)
{
    // Declared before the Easy object, so it outlives the handle whose callbacks point to it.
    HopState state;
    state.limit = limits.maximumResponseBytes;
    state.policy = std::move(policy);

    const CurlLibrary *const curl = curlLibrary();
    if (curl == nullptr) {
        state.outcome.failure = TransferFailure { TransferFailure::Kind::other, int(CURLE_FAILED_INIT) };
        return state.outcome;
    }
    Easy easy(*curl);
    if (easy.handle == nullptr || easy.multi == nullptr) {
        state.outcome.failure = TransferFailure { TransferFailure::Kind::other, int(CURLE_OUT_OF_MEMORY) };
        return state.outcome;
    }
    // The fully encoded form is plain ASCII, so nothing is lost in toLatin1().
    const QByteArray url = request.url.toString(QUrl::FullyEncoded).toLatin1();
    configure(easy, request, limits, options, state, url);
    curl->multiAddHandle(easy.multi, easy.handle);

    // Cancelling wakes the wait below at once.
    CURLM *const multi = easy.multi;
    // Declared after the Easy object, so it is destroyed first, while the multi handle still
    // exists. A wakeup sent just before the poll is not lost: libcurl makes the next poll return
    // at once.
    const CancellationCallback wake = cancel.onCancel([curl, multi] { curl->multiWakeup(multi); });

    std::optional<CURLcode> result;
    // A hop already cancelled when it gets here never opens a connection.
    while (!cancel.isCancelled()) {
        int running = 0;
        if (curl->multiPerform(easy.multi, &running) != CURLM_OK)
            break;
        int queued = 0;
        while (CURLMsg *message = curl->multiInfoRead(easy.multi, &queued)) {
            if (message->msg == CURLMSG_DONE)
                result = message->data.result;
        }
        if (result || running == 0)
            break;
        curl->multiPoll(easy.multi, nullptr, 0, 1000, nullptr);
    }

    TransferOutcome &outcome = state.outcome;
    // Taken for failed and cancelled hops as well, since they may have sent or received bytes
    // before they ended.
    collectCounts(*curl, easy.handle, outcome);
    // Cancelling is asked about first, so a hop that finished just as it was cancelled is still
    // reported as cancelled. An overflow makes libcurl return an error too, but it is told through
    // outcome.overflowed and not as a failure.
    if (cancel.isCancelled()) {
        outcome.failure
            = TransferFailure { TransferFailure::Kind::cancelled, int(CURLE_ABORTED_BY_CALLBACK) };
    } else if (!result) {
        outcome.failure = TransferFailure { TransferFailure::Kind::other, int(CURLE_FAILED_INIT) };
    } else if (*result != CURLE_OK && !outcome.overflowed) {
        outcome.failure = failureOf(*result, state, connectivity);
    }
    if (!outcome.failure || outcome.overflowed)
        outcome.refusedAddress.reset(); // another address of the name was admitted and answered
    // A timeout, a TLS error or a missing connection explains itself, so the refused address is
    // reported only along with Kind::other.
    if (outcome.failure && outcome.failure->kind != TransferFailure::Kind::other)
        outcome.refusedAddress.reset();
    return outcome;
}

} // namespace

// A 65th hop waits in the queue until a thread is free; its timeout starts only when libcurl does.
CurlTransport::CurlTransport(const platform::Connectivity &connectivity, Options options)
    : m_shared(std::make_shared<Shared>(connectivity, std::move(options)))
{
    // Each hop holds a thread for its whole time, so the pool is not bounded by the processor count.
    m_shared->pool.setMaxThreadCount(64);
}

// Cancelling comes first, or the wait could last until the slowest hop reaches its own timeout.
// After it no hop is left that could use the connectivity reference.
CurlTransport::~CurlTransport()
{
    m_shared->stopping.cancel();
    m_shared->pool.waitForDone();
}

QCoro::Task<TransferOutcome> CurlTransport::run(TransferRequest request, TransferLimits limits,
                                                AddressPolicy policy, CancellationFlag cancel)
{
    auto handoff = std::make_shared<detail::Handoff<TransferOutcome>>();
    // The job holds this copy instead of the transport's own pointer.
    const std::shared_ptr<Shared> shared = m_shared;
    shared->pool.start([shared, handoff, request = std::move(request), limits, policy = std::move(policy),
                        cancel]() mutable {
        // The hop ends early when its caller cancels or the transport goes.
        const CancellationFlag hop;
        // Both callbacks cancel the one flag that perform() watches, so it need not know which
        // side asked.
        const CancellationCallback byCaller = cancel.onCancel([hop] { hop.cancel(); });
        const CancellationCallback byTransport = shared->stopping.onCancel([hop] { hop.cancel(); });
        handoff->deliver(
            perform(request, limits, std::move(policy), hop, shared->options, shared->connectivity));
    });
    // The wait itself is not cut short by a cancel: the caller resumes once perform() has wound up
    // and delivered the cancelled outcome.
    co_return co_await handoff->wait();
}

} // namespace orvane::gate
