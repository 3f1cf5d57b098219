/*
 * Keeps idle sockets in a list ordered from oldest to newest, each with the key of its origin.
 * put() adds at the end and watches the socket, take() searches from the end and hands ownership
 * over, and release() drops a socket that closes, receives data or exceeds the limit.
 */
#include "connectionpool_p.h"

#include <QTcpSocket>
#include <QUrl>

namespace Zentrin {

namespace {

// Fills in the default port, so that an https URL without a port and one with :443 share a key.
QString originKey(const QUrl &url)
{
    const bool secure = url.scheme() == QLatin1String("https");
    return url.scheme() + QLatin1String("://") + url.host(QUrl::FullyEncoded) + u':'
        + QString::number(url.port(secure ? 443 : 80));
}

} // namespace

ConnectionPool::~ConnectionPool()
{
    clear();
}

QTcpSocket *ConnectionPool::take(const QUrl &url)
{
    const QString key = originKey(url);
    for (qsizetype i = m_idle.size() - 1; i >= 0; --i) {
        if (m_idle.at(i).first != key)
            continue;
        QTcpSocket *socket = m_idle.takeAt(i).second;
        // Detached first, so that the abort() below cannot call back into release().
        socket->disconnect(this);
        socket->setParent(nullptr);
        // Bytes sent while idle belong to no request: such a connection cannot be trusted.
        if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesAvailable() == 0)
            return socket;
        socket->abort();
        socket->deleteLater();
    }
    return nullptr;
}

void ConnectionPool::put(const QUrl &url, QTcpSocket *socket)
{
    // Removes every receiver of the previous user before the pool attaches its own.
    socket->disconnect();
    socket->setParent(this);
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] { release(socket); });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { release(socket); });
    m_idle.append({ originKey(url), socket });
    // A fifth socket pushes out the first in the list, the one idle longest.
    if (m_idle.size() > maximumIdleConnections)
        release(m_idle.constFirst().second);
}

void ConnectionPool::clear()
{
    while (!m_idle.isEmpty())
        release(m_idle.constLast().second);
}

void ConnectionPool::release(QTcpSocket *socket)
{
    for (qsizetype i = 0; i < m_idle.size(); ++i) {
        if (m_idle.at(i).second == socket) {
            m_idle.removeAt(i);
            socket->disconnect(this);
            socket->abort();
            // Deferred, because release() may be running inside a signal of this very socket.
            socket->deleteLater();
            return;
        }
    }
}

} // namespace Zentrin
