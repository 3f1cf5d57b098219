#ifndef ZENTRIN_PASSUPDATER_H
#define ZENTRIN_PASSUPDATER_H

#include <zentrin/serviceresult.h>
#include <zentrin/updateresult.h>
#include <zentrin/zentrinupdate_export.h>

#include <QByteArray>
#include <QDateTime>
#include <QFuture>
#include <QLocale>
#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;

namespace Zentrin {

class Pass;
class PassUpdaterPrivate;

/*!
    Talks to the web service a pass names ("webServiceURL"): fetches the latest
    version of a pass and says what changed, and registers devices, lists updated
    serial numbers and sends log messages as the service's protocol describes.

    There is no push service here: an application finds updates by polling, calling
    fetchUpdate() on its own schedule with the Last-Modified it kept from the previous
    result, so that an unchanged pass costs a 304 and no download.

    \code
    Zentrin::PassUpdater updater(&networkAccessManager);
    updater.fetchUpdate(*pass, lastModified).then(this, [](const Zentrin::UpdateResult &result) {
        if (result.status() == Zentrin::UpdateResult::Updated)
            Zentrin::writeFileAtomically(fileName, result.newPackage(), result.lastModified());
    });
    \endcode

    Safety: only https is used; plain http only when allowed explicitly with
    setPlainHttpAllowed(), and no other scheme; a refused URL is refused before
    anything is sent. TLS errors end the exchange (whatever else listens to the
    network access manager), at most maximumRedirects redirects are followed, never
    from https to http, and the Authorization header goes only to the service's own
    scheme, host and port. Each exchange, redirects included, ends after timeout(); the
    response header is bounded by maximumHeaderSize and maximumHeaderLines as it
    arrives (Failed with HeaderTooLarge beyond), and each response body while it is
    read, whatever its Content-Length says.
    The authentication token is never logged nor put in an error text. Requests
    bypass the manager's cache, cookie jar and stored credentials, and ask for the
    body as it is (no compression). The updater speaks HTTP/1.1 over its own
    connections, using the manager's proxy setting, and keeps a few idle ones open
    for the next request to the same server.

    Every call returns a future that finishes with the result in the updater's thread
    (use QFuture::then() with a context object, or QFutureWatcher). Cancelling the
    future aborts the exchange; destroying the updater cancels every running one.
    The updater copies what it needs from a pass during the call.
*/
class ZENTRINUPDATE_EXPORT PassUpdater : public QObject
{
    Q_OBJECT

public:
    //! Bytes of a pass package the server may send.
    static constexpr qint64 maximumPackageSize = 16 * 1024 * 1024;
    //! Bytes of the service's other answers (the serial number list).
    static constexpr qint64 maximumServiceResponseSize = 1024 * 1024;
    //! Bytes of a response's header block: status line, header lines, interim (1xx)
    //! answers and trailers of a chunked body together.
    static constexpr qint64 maximumHeaderSize = 64 * 1024;
    //! Header lines of a response, interim answers and trailers included.
    static constexpr int maximumHeaderLines = 128;
    //! Redirects followed in one exchange; one more fails it.
    static constexpr int maximumRedirects = 3;
    //! Seconds ahead that a server's "Retry-After" is believed; a later one counts as this.
    static constexpr qint64 maximumRetryAfter = 7 * 24 * 60 * 60;
    //! Milliseconds for one exchange, redirects included.
    static constexpr int defaultTimeout = 30 * 1000;

    //! The manager must outlive the updater.
    explicit PassUpdater(QNetworkAccessManager *manager, QObject *parent = nullptr);
    //! Destroys the object and what it owns.
    ~PassUpdater() override;

    //! The manager given at construction; not owned by the updater.
    QNetworkAccessManager *networkAccessManager() const;

    //! The TLS configuration of every request (for example with the authorities of a
    //! company or a test); QSslConfiguration::defaultConfiguration() unless set. Peer
    //! verification is always required, whatever the configuration says.
    void setSslConfiguration(const QSslConfiguration &configuration);
    //! See setSslConfiguration().
    QSslConfiguration sslConfiguration() const;

    //! Allows plain http service URLs, for development; off by default. Even then a
    //! redirect never goes from https to http.
    void setPlainHttpAllowed(bool allowed);
    //! See setPlainHttpAllowed().
    bool isPlainHttpAllowed() const;

    //! Ends each exchange that has not finished after \a milliseconds (redirects
    //! included); defaultTimeout unless set.
    void setTimeout(int milliseconds);
    //! See setTimeout().
    int timeout() const;

    //! The bound of a pass package's bytes; maximumPackageSize unless set.
    void setMaximumPackageSize(qint64 bytes);
    //! See setMaximumPackageSize().
    qint64 maximumPackageSizeInUse() const;

    /**
        The locale of the texts of an update's changes (PassChange), as FieldFormatter
        writes them. Unless set, the default locale (QLocale()) at each fetchUpdate().
    */
    void setLocale(const QLocale &locale);
    //! See setLocale().
    QLocale locale() const;
    /**
        The time zone the changes' dates are shown in; an invalid zone (the default)
        stands for the system's zone at each call.
    */
    void setTimeZone(const QTimeZone &zone);
    //! See setTimeZone().
    QTimeZone timeZone() const;

    //! Trust anchors as for PassVerifier: once the updater holds any, an update is
    //! accepted only when its package verifies against them. Return how many were read.
    int addTrustAnchors(const QByteArray &pem);
    //! The same for a PEM file; 0 when it cannot be read.
    int addTrustAnchorsFromFile(const QString &fileName);
    //! Certificates added so far, counting duplicates once.
    int trustAnchorCount() const;

    //! Whether an update that moves the web service to another scheme, host or port is
    //! applied although it does not verify against trust anchors (the updater holds
    //! none); off by default, when such an update fails with ServiceMoveRefused, since
    //! the next request would carry the token to the new origin. UpdateResult::serviceMove()
    //! says how an accepted move was accepted.
    void setServiceMoveAllowed(bool allowed);
    //! See setServiceMoveAllowed().
    bool isServiceMoveAllowed() const;

    //! GET \<service\>/v1/passes/\<type\>/\<serial\> with the pass's token, and
    //! If-Modified-Since when lastModified is valid and at most a day ahead of this clock.
    //! Each identifier is one percent-encoded path segment in every endpoint; one that is
    //! empty, "." or ".." gives Failed (IdentifierRefused) before anything is sent.
    QFuture<UpdateResult> fetchUpdate(const Pass &pass, const QDateTime &lastModified = QDateTime());
    //! The same for a package's bytes; Failed (NotAPass) when they are not a pass.
    QFuture<UpdateResult> fetchUpdate(const QByteArray &package, const QDateTime &lastModified = QDateTime());

    //! POST \<service\>/v1/devices/\<device\>/registrations/\<type\>/\<serial\> with the push token.
    QFuture<ServiceResult> registerDevice(const Pass &pass, const QString &deviceLibraryIdentifier,
                                          const QString &pushToken);
    //! DELETE of the same address.
    QFuture<ServiceResult> unregisterDevice(const Pass &pass, const QString &deviceLibraryIdentifier);
    //! GET \<service\>/v1/devices/\<device\>/registrations/\<type\>?passesUpdatedSince=\<tag\>, for
    //! the service and pass type of the given pass, without the token; the tag is
    //! left out when empty (the server then lists every registered pass).
    QFuture<ServiceResult> fetchUpdatedSerialNumbers(const Pass &pass, const QString &deviceLibraryIdentifier,
                                                     const QString &passesUpdatedSince = QString());
    //! POST \<service\>/v1/log with the messages, without the token.
    QFuture<ServiceResult> sendLogMessages(const QUrl &webServiceUrl, const QStringList &messages);

private:
    std::unique_ptr<PassUpdaterPrivate> d;
};

} // namespace Zentrin

#endif
