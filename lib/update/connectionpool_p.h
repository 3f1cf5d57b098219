#ifndef ZENTRIN_CONNECTIONPOOL_P_H
#define ZENTRIN_CONNECTIONPOOL_P_H

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

class QTcpSocket;
class QUrl;

namespace Zentrin {

// Open connections an answer left reusable, kept for the next request to the same
// scheme, host and port, so that a poll need not shake hands again. Owns what it holds.
class ConnectionPool : public QObject
{
public:
    // Idle connections kept at most; the oldest goes first.
    static constexpr int maximumIdleConnections = 4;

    ~ConnectionPool() override;

    // An open connection to the origin of url, now the caller's; null when none is kept.
    QTcpSocket *take(const QUrl &url);
    // Keeps the connection for later requests to the origin of url.
    void put(const QUrl &url, QTcpSocket *socket);
    // Drops every connection, as after a change of the TLS configuration.
    void clear();

private:
    void release(QTcpSocket *socket);

    QList<QPair<QString, QTcpSocket *>> m_idle;
};

} // namespace Zentrin

#endif
