/*
 * Carries out one HTTP request over its own socket and reports one outcome through the done
 * callback. start() checks the scheme and calls send(), which takes a kept connection or opens a
 * new one; writeRequest() then sends the request and readResponse() feeds the reader in
 * m_response. A redirect leads back to send() with the next URL, while other endings pass through
 * answered() or fail() to finish(). finish() takes effect once: it stops the timer, drops the
 * socket, schedules the object's deletion and calls the callback.
 */
#include "exchange_p.h"

#include "connectionpool_p.h"
#include "serviceendpoint_p.h"

#include <zentrin/passupdater.h>

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkRequest>
#include <QSslError>
#include <QSslSocket>

#include <algorithm>

namespace Zentrin {

namespace {

// What a connection may hold for the exchange before the exchange takes it.
constexpr qint64 readChunkSize = 64 * 1024;

// 304 is left out: it answers If-Modified-Since and names no new place.
bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool isSecure(const QUrl &url)
{
    return url.scheme() == QLatin1String("https");
}

// Dates go through QNetworkRequest's header codec, which writes and reads the three
// forms HTTP allows.
QByteArray httpDate(const QDateTime &time)
{
    QNetworkRequest request;
    request.setHeader(QNetworkRequest::IfModifiedSinceHeader, time);
    return request.rawHeader("If-Modified-Since");
}

// Gives an invalid date for text that cannot be read, which callers must check.
QDateTime fromHttpDate(const QByteArray &text)
{
    QNetworkRequest request;
    request.setRawHeader("Last-Modified", text);
    return request.header(QNetworkRequest::LastModifiedHeader).toDateTime();
}

// "Retry-After": seconds from now or an HTTP date, kept within PassUpdater::maximumRetryAfter.
QDateTime retryMoment(const QByteArray &value)
{
    // Digits too many for a qint64 fail to convert and count as the latest moment allowed. The
    // limit is compared before addSecs(), so a huge number never reaches the date arithmetic.
    const QByteArray text = value.trimmed();
    if (text.isEmpty())
        return {};
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDateTime latest = now.addSecs(PassUpdater::maximumRetryAfter);
    QDateTime moment;
    if (std::all_of(text.cbegin(), text.cend(), [](char c) { return c >= '0' && c <= '9'; })) {
        bool read = false;
        const qint64 seconds = text.toLongLong(&read);
        moment = read && seconds < PassUpdater::maximumRetryAfter ? now.addSecs(seconds) : latest;
    } else {
        moment = fromHttpDate(text);
    }
    // An unreadable date means no wish at all, while a date already past is raised to now by the
    // clamp.
    if (!moment.isValid())
        return {};
    return std::clamp(moment, now, latest);
}

// Builds the request for one hop: url is the address of this hop, request.url the one first asked
// for.
QByteArray requestBytes(const ExchangeRequest &request, const QUrl &url)
{
    QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (url.hasQuery())
        target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    // An IPv6 address needs brackets, or its colons would read as a port: "::1" becomes "[::1]".
    if (host.contains(':'))
        host = '[' + host + ']';
    // The port is named only when it is not the scheme's default: 8443 is written for https, 443
    // is not.
    if (url.port() >= 0 && url.port() != (isSecure(url) ? 443 : 80))
        host += ':' + QByteArray::number(url.port());

    QByteArray bytes = request.method + ' ' + target + " HTTP/1.1\r\nHost: " + host + "\r\n";
    // Asked for explicitly, so that the body is counted as sent and never inflated.
    bytes += "Accept-Encoding: identity\r\n";
    // The secret is compared against the first URL, not the previous hop, so a redirect to another
    // origin goes out without it.
    if (!request.authorization.isEmpty() && isSameOrigin(url, request.url))
        bytes += "Authorization: " + request.authorization + "\r\n";
    if (request.ifModifiedSince.isValid())
        bytes += "If-Modified-Since: " + httpDate(request.ifModifiedSince) + "\r\n";
    if (!request.contentType.isEmpty())
        bytes += "Content-Type: " + request.contentType + "\r\n";
    // A POST without a body still states a length of 0, so that the server does not have to guess
    // whether one follows.
    if (!request.body.isEmpty() || request.method == "POST")
        bytes += "Content-Length: " + QByteArray::number(request.body.size()) + "\r\n";
    return bytes + "\r\n" + request.body;
}

} // namespace

// Accepts a date up to a day ahead of the local clock, to allow for clocks that differ; a later
// one is treated as absent by answered().
bool isPlausibleLastModified(const QDateTime &time)
{
    constexpr qint64 clockSkewSeconds = 24 * 60 * 60;
    return time.isValid() && time <= QDateTime::currentDateTimeUtc().addSecs(clockSkewSeconds);
}

Exchange::Exchange(const ExchangeSettings &settings, ExchangeRequest request, Done done, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_request(std::move(request))
    , m_done(std::move(done))
{
    // Set on the exchange's own copy, so that certificates are verified even if the configuration
    // passed in had this turned off.
    m_settings.sslConfiguration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        fail(UpdateResult::Timeout, QStringLiteral("The server did not answer within %1 ms").arg(m_settings.timeout));
    });
}

Exchange::~Exchange()
{
    dropSocket();
}

void Exchange::start()
{
    if (!isSchemeAllowed(m_request.url, m_settings.plainHttpAllowed)) {
        // Refused before anything is sent, and answered later like every other outcome.
        const QString reason = m_request.url.scheme() == QLatin1String("http")
            ? QStringLiteral("Plain http is not allowed")
            : QStringLiteral("The scheme \"%1\" is not allowed").arg(m_request.url.scheme());
        QMetaObject::invokeMethod(
            this, [this, reason] { fail(UpdateResult::SchemeRefused, reason); }, Qt::QueuedConnection);
        return;
    }
    // Started once for the whole exchange: redirects and a second connection attempt share this
    // time and do not extend it.
    m_timer.start(m_settings.timeout);
    send(m_request.url);
}

// Ends the exchange silently. The callback is cleared before finish(), which then only cleans up.
void Exchange::cancel()
{
    m_done = nullptr;
    finish({});
}

void Exchange::send(const QUrl &url)
{
    m_url = url;
    // Each hop gets a new reader, so nothing of a redirect's answer mixes with the next. The
    // second argument tells it that the request was HEAD, whose answer has no body.
    m_response.emplace(m_request.maximumBodySize, m_request.method == "HEAD");
    // Redirects, caches, cookies and stored credentials never take part: each could
    // carry the secret elsewhere or answer for the server.
    QTcpSocket *kept = m_settings.connections ? m_settings.connections->take(url) : nullptr;
    m_socketReused = kept != nullptr;
    if (!kept) {
        connectToServer();
        return;
    }
    m_socket = kept;
    kept->setParent(this);
    connect(kept, &QTcpSocket::readyRead, this, &Exchange::readResponse);
    connect(kept, &QTcpSocket::disconnected, this, &Exchange::connectionEnded);
    connect(kept, &QTcpSocket::errorOccurred, this, &Exchange::socketError);
    // A kept connection is already open, and encrypted for https, so no signal needs to be awaited
    // before writing.
    writeRequest();
}

void Exchange::connectToServer()
{
    QTcpSocket *socket = nullptr;
    if (isSecure(m_url)) {
        auto *secure = new QSslSocket(this);
        secure->setSslConfiguration(m_settings.sslConfiguration);
        // Waits for encrypted() rather than connected(), so that the request and its authorization
        // are not sent before the TLS handshake is done.
        connect(secure, &QSslSocket::encrypted, this, &Exchange::writeRequest);
        // Ended here, before anything could ignore the errors.
        connect(secure, &QSslSocket::sslErrors, this, [this](const QList<QSslError> &errors) {
            fail(UpdateResult::TlsError,
                 QStringLiteral("The server's certificate is refused: ")
                     + (errors.isEmpty() ? QStringLiteral("unknown error") : errors.constFirst().errorString()));
        });
        socket = secure;
    } else {
        socket = new QTcpSocket(this);
        connect(socket, &QTcpSocket::connected, this, &Exchange::writeRequest);
    }
    m_socket = socket;
    if (m_settings.manager)
        socket->setProxy(m_settings.manager->proxy());
    // The socket holds at most this much for the exchange; the reader bounds the rest.
    socket->setReadBufferSize(readChunkSize);
    connect(socket, &QTcpSocket::readyRead, this, &Exchange::readResponse);
    connect(socket, &QTcpSocket::disconnected, this, &Exchange::connectionEnded);
    connect(socket, &QTcpSocket::errorOccurred, this, &Exchange::socketError);
    const QString host = m_url.host(QUrl::FullyEncoded);
    const quint16 port = quint16(m_url.port(isSecure(m_url) ? 443 : 80));
    // The signals are connected and the proxy is set by now, so the connection attempt starts with
    // everything in place.
    if (auto *secure = qobject_cast<QSslSocket *>(socket))
        secure->connectToHostEncrypted(host, port);
    else
        socket->connectToHost(host, port);
}

void Exchange::writeRequest()
{
    m_socket->write(requestBytes(m_request, m_url));
}

void Exchange::readResponse()
{
    // Reads until the buffer is empty, since readyRead() need not come again for bytes that have
    // already arrived.
    while (m_socket && m_socket->bytesAvailable() > 0) {
        const bool hadHead = m_response->hasHead();
        const HttpResponseReader::State state = m_response->addData(m_socket->read(readChunkSize));
        // The state before the chunk is compared with that after it, so a redirect is noticed in
        // the chunk that completes the head. It is followed without waiting for its body, which
        // goes with the dropped socket.
        if (state != HttpResponseReader::Failed && !hadHead && m_response->hasHead()
            && isRedirect(m_response->statusCode())) {
            followRedirect();
            return;
        }
        if (state == HttpResponseReader::Complete || state == HttpResponseReader::Failed) {
            answered();
            return;
        }
    }
}

void Exchange::connectionEnded()
{
    // The last bytes may still be buffered when the connection closes, so they are read before the
    // end is judged.
    readResponse();
    if (m_finished || !m_socket)
        return;
    if (m_socketReused && !m_response->hasReceivedBytes()) {
        // The server closed the kept connection before this request reached it.
        dropSocket();
        // Clearing the flag limits this to one retry. connectToServer() is called instead of
        // send(), which could pick up another idle connection.
        m_socketReused = false;
        m_response.emplace(m_request.maximumBodySize, m_request.method == "HEAD");
        connectToServer();
        return;
    }
    // Completes a body that runs until the close; fails any other.
    m_response->endOfStream();
    answered();
}

// Turns the reader's final state into an outcome. The status code is passed on unjudged: a 404
// read in full does not go through fail().
void Exchange::answered()
{
    if (m_response->state() == HttpResponseReader::Failed) {
        fail(m_response->failure(), m_response->errorString());
        return;
    }
    ExchangeOutcome outcome;
    outcome.httpStatusCode = m_response->statusCode();
    outcome.body = m_response->body();
    const QByteArray lastModified = m_response->header("Last-Modified");
    if (const QDateTime time = fromHttpDate(lastModified); isPlausibleLastModified(time))
        outcome.lastModified = time;
    outcome.retryAfter = retryMoment(m_response->header("Retry-After"));
    if (m_settings.connections && m_response->leavesConnectionReusable()) {
        QTcpSocket *socket = m_socket;
        // Cleared before the hand-over, or finish() would abort the connection that the pool now
        // owns. It is filed under m_url, the hop that answered, which after a redirect is not the
        // URL first asked for.
        m_socket = nullptr;
        socket->disconnect(this);
        m_settings.connections->put(m_url, socket);
    }
    finish(outcome);
}

void Exchange::socketError()
{
    if (!m_socket)
        return;
    // A close by the server is not yet an error: it may be the regular end of a body, so
    // connectionEnded() decides.
    const QAbstractSocket::SocketError error = m_socket->error();
    if (error == QAbstractSocket::RemoteHostClosedError) {
        connectionEnded();
        return;
    }
    fail(error == QAbstractSocket::SslHandshakeFailedError ? UpdateResult::TlsError : UpdateResult::NetworkError,
         m_socket->errorString());
}

void Exchange::followRedirect()
{
    const int status = m_response->statusCode();
    const QUrl current = m_url;
    const QUrl location = QUrl::fromEncoded(m_response->header("Location"));
    const QUrl target = current.resolved(location);
    if (location.isEmpty() || !target.isValid() || target.host().isEmpty()) {
        fail(UpdateResult::UnexpectedResponse, QStringLiteral("The server answered %1 without a target").arg(status));
        return;
    }
    if (++m_redirects > PassUpdater::maximumRedirects) {
        fail(UpdateResult::RedirectRefused,
             QStringLiteral("More than %1 redirects").arg(PassUpdater::maximumRedirects));
        return;
    }
    // A step from https down to http is refused even where plain http is allowed.
    const bool downgrade = isSecure(current) && target.scheme() == QLatin1String("http");
    if (downgrade || !isSchemeAllowed(target, m_settings.plainHttpAllowed)) {
        fail(UpdateResult::RedirectRefused,
             QStringLiteral("A redirect from %1 to %2 is refused").arg(current.scheme(), target.scheme()));
        return;
    }
    // Only 307 and 308 promise to keep method and body, so anything but GET, HEAD included, stops
    // at 301, 302 and 303.
    if (m_request.method != "GET" && status != 307 && status != 308) {
        fail(UpdateResult::RedirectRefused,
             QStringLiteral("A redirect with status %1 would change the request's method").arg(status));
        return;
    }
    dropSocket();
    send(target);
}

void Exchange::fail(UpdateResult::Failure failure, const QString &reason)
{
    ExchangeOutcome outcome;
    outcome.failure = failure;
    outcome.errorString = reason;
    // Keeps the status when the head was read before the failure, as with a timeout in the middle
    // of a body. Before send() there is no reader to ask.
    if (m_response && m_response->hasHead())
        outcome.httpStatusCode = m_response->statusCode();
    finish(outcome);
}

void Exchange::finish(const ExchangeOutcome &outcome)
{
    if (m_finished)
        return;
    // Set before the clean-up and the callback, so that a call arriving from either returns at
    // once.
    m_finished = true;
    m_timer.stop();
    dropSocket();
    deleteLater();
    // The callback is moved out before it is called, so it cannot run twice. By then the timer and
    // socket are released, and a reusable connection is already back in the pool for a request the
    // callback may start.
    if (const Done done = std::exchange(m_done, nullptr))
        done(outcome);
}

void Exchange::dropSocket()
{
    if (!m_socket)
        return;
    QTcpSocket *socket = m_socket;
    // Forgotten and detached before abort(), whose disconnected() signal would otherwise reach
    // connectionEnded(). Deletion is deferred because this often runs inside one of the socket's
    // own signals.
    m_socket = nullptr;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

} // namespace Zentrin
