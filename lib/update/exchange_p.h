#ifndef ZENTRIN_EXCHANGE_P_H
#define ZENTRIN_EXCHANGE_P_H

#include <zentrin/updateresult.h>

#include "httpresponsereader_p.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <optional>

class QNetworkAccessManager;
class QTcpSocket;

namespace Zentrin {

class ConnectionPool;

// How the updater talks to servers, copied into each exchange when it starts.
struct ExchangeSettings
{
    // Gives the proxy; the exchange speaks HTTP/1.1 itself, so that it bounds the header.
    QNetworkAccessManager *manager = nullptr;
    // The updater's, which outlives its exchanges while they run.
    ConnectionPool *connections = nullptr;
    QSslConfiguration sslConfiguration;
    bool plainHttpAllowed = false;
    int timeout = 0;
};

struct ExchangeRequest
{
    QByteArray method = "GET";
    QUrl url;
    // The whole Authorization header value; empty for none.
    QByteArray authorization;
    QByteArray contentType;
    QByteArray body;
    QDateTime ifModifiedSince;
    qint64 maximumBodySize = 0;
};

struct ExchangeOutcome
{
    // NoFailure when the server answered; its answer may still be an error status.
    UpdateResult::Failure failure = UpdateResult::NoFailure;
    QString errorString;
    int httpStatusCode = 0;
    QByteArray body;
    QDateTime lastModified;
    // The moment "Retry-After" names; invalid when absent or unreadable.
    QDateTime retryAfter;
};

// Whether a Last-Modified time can be kept and sent back: valid and at most a day
// ahead of this clock. A later one would stick to the file and to every request.
bool isPlausibleLastModified(const QDateTime &time);

// One request and the redirects it leads to, with the updater's safety rules: the
// timeout over all of it, the header and body bounds, TLS errors fatal, and the redirect rules.
// Calls done once, unless cancelled or destroyed first, and deletes itself after.
class Exchange : public QObject
{
    Q_OBJECT

public:
    using Done = std::function<void(const ExchangeOutcome &)>;

    Exchange(const ExchangeSettings &settings, ExchangeRequest request, Done done, QObject *parent);
    ~Exchange() override;

    void start();
    // Ends the exchange without calling done.
    void cancel();

private:
    void send(const QUrl &url);
    void connectToServer();
    void writeRequest();
    void readResponse();
    void connectionEnded();
    // Ends the exchange with what the reader holds, complete or failed.
    void answered();
    void socketError();
    void followRedirect();
    void fail(UpdateResult::Failure failure, const QString &reason);
    void finish(const ExchangeOutcome &outcome);
    void dropSocket();

    ExchangeSettings m_settings;
    ExchangeRequest m_request;
    Done m_done;
    QTimer m_timer;
    QUrl m_url;
    QPointer<QTcpSocket> m_socket;
    // A kept connection the server may have closed meanwhile: one fresh try follows.
    bool m_socketReused = false;
    std::optional<HttpResponseReader> m_response;
    int m_redirects = 0;
    bool m_finished = false;
};

} // namespace Zentrin

#endif
