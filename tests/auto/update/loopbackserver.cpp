/*
 * Runs a local HTTP or HTTPS server that records each request and leaves the answer to the test's
 * handler. The constructor starts listening at once, and url() then gives addresses with the port
 * it got. A request passes through handleRequest(), which stores it before the handler writes to
 * the socket.
 */
#include "loopbackserver.h"

#include <QMetaEnum>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>
#include <QTcpSocket>

QList<QByteArray> ReceivedRequest::headerValues(const QByteArray &name) const
{
    QList<QByteArray> values;
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            values.append(value);
    }
    return values;
}

LoopbackServer::LoopbackServer(const Signing::Credential &tlsCredential)
    : m_tls(!tlsCredential.isNull())
{
    // The TLS setup has to come before listen(), which creates the server socket. The key is read
    // as an elliptic curve key, so a credential of another kind does not work.
    if (m_tls)
        sslSetup(QSslCertificate(tlsCredential.certificatePem()),
                 QSslKey(tlsCredential.privateKeyPem(), QSsl::Ec, QSsl::Pem));
    // With no port given the system picks a free one. The servers exist only from here on, so the
    // counter is connected afterwards. It counts connections, not requests: several requests over
    // one kept-alive connection count once.
    m_port = listen(QHostAddress::LocalHost);
    for (QTcpServer *server : servers())
        QObject::connect(server, &QTcpServer::newConnection, this, [this] { ++m_connections; });
}

QUrl LoopbackServer::url(const QString &path, const QString &host) const
{
    QUrl url;
    url.setScheme(m_tls ? QStringLiteral("https") : QStringLiteral("http"));
    url.setHost(host);
    url.setPort(m_port);
    // The path is taken as decoded text, so a "?" in it becomes %3F and does not start a query.
    url.setPath(path);
    return url;
}

void LoopbackServer::respond(QTcpSocket *socket, int status, const QByteArray &body,
                             const QList<QPair<QByteArray, QByteArray>> &headers)
{
    QByteArray bytes = "HTTP/1.1 " + QByteArray::number(status) + " Scripted\r\n";
    for (const auto &[name, value] : headers)
        bytes += name + ": " + value + "\r\n";
    // The length tells the client where the body ends, as the connection stays open.
    bytes += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    socket->write(bytes);
}

void LoopbackServer::respondRaw(QTcpSocket *socket, const QByteArray &bytes)
{
    socket->write(bytes);
    // Bytes still waiting are written out before the connection closes.
    socket->disconnectFromHost();
}

QSslConfiguration LoopbackServer::trusting(const Signing::Credential &authority)
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    // This replaces the default list, so the system's authorities no longer count.
    configuration.setCaCertificates({ QSslCertificate(authority.certificatePem()) });
    return configuration;
}

bool LoopbackServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    ReceivedRequest received;
    // The enum's key is in mixed case, such as "Get", and becomes "GET".
    received.method
        = QByteArray(QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(int(request.method()))).toUpper();
    received.target = request.url().toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority);
    received.headers = request.headers();
    received.body = request.body();
    m_requests.append(received);
    if (m_handler)
        m_handler(received, socket);
    else
        respond(socket, 404);
    // True also when the handler wrote nothing: the request counts as handled and the client is
    // left waiting.
    return true;
}

void LoopbackServer::missingHandler(const QHttpServerRequest &, QTcpSocket *socket)
{
    respond(socket, 404);
}
