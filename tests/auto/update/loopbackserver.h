#ifndef ZENTRIN_TESTS_LOOPBACKSERVER_H
#define ZENTRIN_TESTS_LOOPBACKSERVER_H

#include <signing.h>

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHttpServerRequest>
#include <QList>
#include <QSslConfiguration>
#include <QUrl>

#include <functional>

class QTcpSocket;

// A request as the server received it.
struct ReceivedRequest
{
    QByteArray method;
    // Path and query as sent, still percent-encoded.
    QByteArray target;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // Every value of the header, in the order sent (names compared case-insensitively).
    QList<QByteArray> headerValues(const QByteArray &name) const;
};

// A real HTTP server on 127.0.0.1 (TLS when given a credential) whose answers a test
// scripts: the handler gets each request and the socket, and writes raw bytes, or
// nothing to stall. Unhandled requests get 404.
class LoopbackServer : public QAbstractHttpServer
{
public:
    using Handler = std::function<void(const ReceivedRequest &request, QTcpSocket *socket)>;

    explicit LoopbackServer(const Signing::Credential &tlsCredential = {});

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    // https://127.0.0.1:<port> (or http), or with another host name for the same server.
    QUrl url(const QString &path = QString(), const QString &host = QStringLiteral("127.0.0.1")) const;
    const QList<ReceivedRequest> &requests() const { return m_requests; }
    int connectionCount() const { return m_connections; }

    // A complete answer with Content-Length.
    static void respond(QTcpSocket *socket, int status, const QByteArray &body = QByteArray(),
                        const QList<QPair<QByteArray, QByteArray>> &headers = {});
    // Bytes as given, then the connection closed.
    static void respondRaw(QTcpSocket *socket, const QByteArray &bytes);

    // A TLS configuration that trusts only the authority.
    static QSslConfiguration trusting(const Signing::Credential &authority);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    Handler m_handler;
    QList<ReceivedRequest> m_requests;
    quint16 m_port = 0;
    bool m_tls = false;
    int m_connections = 0;
};

#endif
