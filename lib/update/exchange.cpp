#include "exchange_p.h"

#include "serviceendpoint_p.h"

#include <zentrin/passupdater.h>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslError>

#include <algorithm>

namespace Zentrin {

namespace {

// What the network stack may hold for a reply before the exchange takes it.
constexpr qint64 readChunkSize = 64 * 1024;

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Errors of the connection itself rather than of an HTTP status the server sent.
bool isTransportError(QNetworkReply::NetworkError error)
{
    return (error > QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied)
        || (error >= QNetworkReply::ProtocolUnknownError && error <= QNetworkReply::ProtocolFailure);
}

} // namespace

Exchange::Exchange(const ExchangeSettings &settings, ExchangeRequest request, Done done, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_request(std::move(request))
    , m_done(std::move(done))
{
    m_settings.sslConfiguration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        fail(UpdateResult::Timeout, QStringLiteral("The server did not answer within %1 ms").arg(m_settings.timeout));
    });
}

Exchange::~Exchange()
{
    dropReply();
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
    m_timer.start(m_settings.timeout);
    send(m_request.url);
}

void Exchange::cancel()
{
    m_done = nullptr;
    finish({});
}

void Exchange::send(const QUrl &url)
{
    QNetworkRequest request(url);
    // Redirects, caches, cookies and stored credentials are all kept out: each could
    // carry the secret elsewhere or answer for the server.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    // Asked for explicitly, so that the body is counted as sent and never inflated.
    request.setRawHeader("Accept-Encoding", "identity");
    if (!m_request.authorization.isEmpty() && isSameOrigin(url, m_request.url))
        request.setRawHeader("Authorization", m_request.authorization);
    if (m_request.ifModifiedSince.isValid())
        request.setHeader(QNetworkRequest::IfModifiedSinceHeader, m_request.ifModifiedSince);
    if (!m_request.contentType.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, m_request.contentType);
    request.setSslConfiguration(m_settings.sslConfiguration);

    m_body.clear();
    if (m_request.method == "GET")
        m_reply = m_settings.manager->get(request);
    else
        m_reply = m_settings.manager->sendCustomRequest(request, m_request.method, m_request.body);
    m_reply->setReadBufferSize(readChunkSize);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &Exchange::checkAnnouncedSize);
    connect(m_reply, &QNetworkReply::readyRead, this, &Exchange::readBody);
    connect(m_reply, &QNetworkReply::finished, this, &Exchange::replyFinished);
    // Ended here, before any other receiver of the signal could ignore the errors.
    connect(m_reply, &QNetworkReply::sslErrors, this, [this](const QList<QSslError> &errors) {
        fail(UpdateResult::TlsError,
             QStringLiteral("The server's certificate is refused: ")
                 + (errors.isEmpty() ? QStringLiteral("unknown error") : errors.constFirst().errorString()));
    });
}

void Exchange::checkAnnouncedSize()
{
    bool known = false;
    const qint64 announced = m_reply->rawHeader("Content-Length").trimmed().toLongLong(&known);
    if (known && announced > m_request.maximumBodySize)
        fail(UpdateResult::TooLarge,
             QStringLiteral("The server announced %1 bytes, more than the limit of %2")
                 .arg(announced)
                 .arg(m_request.maximumBodySize));
}

void Exchange::readBody()
{
    while (m_reply && m_reply->bytesAvailable() > 0) {
        const qint64 room = m_request.maximumBodySize + 1 - m_body.size();
        m_body += m_reply->read(std::min(room, readChunkSize));
        if (m_body.size() > m_request.maximumBodySize)
            fail(UpdateResult::TooLarge,
                 QStringLiteral("The server sent more than the limit of %1 bytes").arg(m_request.maximumBodySize));
    }
}

void Exchange::replyFinished()
{
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = m_reply->error();
    if (status == 0 || isTransportError(error)) {
        if (error == QNetworkReply::SslHandshakeFailedError)
            fail(UpdateResult::TlsError, m_reply->errorString());
        else
            fail(UpdateResult::NetworkError, m_reply->errorString());
        return;
    }
    if (isRedirect(status)) {
        followRedirect(status);
        return;
    }
    readBody();
    if (!m_reply)
        return;
    ExchangeOutcome outcome;
    outcome.httpStatusCode = status;
    outcome.body = m_body;
    outcome.lastModified = m_reply->header(QNetworkRequest::LastModifiedHeader).toDateTime();
    finish(outcome);
}

void Exchange::followRedirect(int status)
{
    const QUrl current = m_reply->url();
    const QUrl location = m_reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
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
    const bool downgrade = current.scheme() == QLatin1String("https") && target.scheme() == QLatin1String("http");
    if (downgrade || !isSchemeAllowed(target, m_settings.plainHttpAllowed)) {
        fail(UpdateResult::RedirectRefused,
             QStringLiteral("A redirect from %1 to %2 is refused").arg(current.scheme(), target.scheme()));
        return;
    }
    if (m_request.method != "GET" && status != 307 && status != 308) {
        fail(UpdateResult::RedirectRefused,
             QStringLiteral("A redirect with status %1 would change the request's method").arg(status));
        return;
    }
    dropReply();
    send(target);
}

void Exchange::fail(UpdateResult::Failure failure, const QString &reason)
{
    ExchangeOutcome outcome;
    outcome.failure = failure;
    outcome.errorString = reason;
    if (m_reply)
        outcome.httpStatusCode = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    finish(outcome);
}

void Exchange::finish(const ExchangeOutcome &outcome)
{
    if (m_finished)
        return;
    m_finished = true;
    m_timer.stop();
    dropReply();
    deleteLater();
    if (const Done done = std::exchange(m_done, nullptr))
        done(outcome);
}

void Exchange::dropReply()
{
    if (!m_reply)
        return;
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

} // namespace Zentrin
