#ifndef ZENTRIN_UPDATERESULT_H
#define ZENTRIN_UPDATERESULT_H

#include <zentrin/passchange.h>
#include <zentrin/verificationresult.h>
#include <zentrin/zentrinupdate_export.h>

#include <QByteArray>
#include <QDateTime>
#include <QExplicitlySharedDataPointer>
#include <QList>
#include <QMetaType>
#include <QString>

namespace Zentrin {

class Pass;
class UpdateResultPrivate;

/*!
    What PassUpdater::fetchUpdate() found out. An immutable, implicitly shared value
    that owns what it holds: the new package and the pass loaded from it live as long
    as any copy of the result, and its changes are plain texts, so it stays valid
    whatever happens to the old pass.

    errorString() never holds the pass's authentication token.
*/
class ZENTRINUPDATE_EXPORT UpdateResult
{
    Q_GADGET

public:
    //! How the update check ended.
    enum Status {
        //! The server sent a new version: newPackage(), newPass(), changes().
        Updated,
        //! The server answered 304: the pass has not changed since lastModified().
        NotModified,
        //! The pass names no web service URL or no authentication token (or one that
        //! cannot be sent in a header); nothing was sent.
        NoService,
        //! The server answered 401: it does not accept the pass's token.
        Unauthorized,
        //! The server answered 404 or 410: it no longer knows the pass.
        Gone,
        //! See failure().
        Failed,
    };
    Q_ENUM(Status)

    //! Why a Failed check failed.
    enum Failure {
        //! The check did not fail.
        NoFailure,
        //! The server could not be reached or the connection broke.
        NetworkError,
        //! The TLS handshake failed or the server's certificate is not trusted.
        TlsError,
        //! The whole exchange took longer than PassUpdater::timeout().
        Timeout,
        //! The server answered with a 5xx status.
        ServerError,
        //! The server answered with a status the protocol does not list.
        UnexpectedResponse,
        //! The body exceeded the updater's bound (announced or as read).
        TooLarge,
        //! The body is not a pass package (or the package to update is none).
        NotAPass,
        //! The body is not the JSON that the service answers with.
        UnreadableResponse,
        //! The update names another pass type identifier, which an update cannot change.
        DifferentPassTypeIdentifier,
        //! The update names another serial number, which an update cannot change.
        DifferentSerialNumber,
        //! The update names another authentication token, which an update cannot change.
        DifferentAuthenticationToken,
        //! Too many redirects, one from https to http, to another scheme, or one that
        //! would change a request's method.
        RedirectRefused,
        //! The service URL's scheme is not https (nor http when allowed); nothing was sent.
        SchemeRefused,
        //! The updater holds trust anchors and the new package does not verify: see verification().
        NotVerified,
        //! A pass type identifier, serial number or device identifier is empty, "." or ".."
        //! (also after percent-decoding), which would address another resource; nothing was sent.
        IdentifierRefused,
        //! The response's header block exceeded PassUpdater::maximumHeaderSize bytes or
        //! PassUpdater::maximumHeaderLines lines; the exchange ended there.
        HeaderTooLarge,
        //! The update moves the web service to another scheme, host or port, and neither
        //! verifies against the updater's trust anchors nor is such a move allowed with
        //! PassUpdater::setServiceMoveAllowed(): it would send the token elsewhere.
        ServiceMoveRefused,
        //! The server answered 429, or 503 with Retry-After: it asks to be asked again
        //! later, at retryAfter() when it says when.
        RetryLater,
        //! The update names another team identifier, which an update cannot change: a pass
        //! type identifier and serial number are anyone's to write, the team is the issuer's.
        DifferentTeamIdentifier,
    };
    Q_ENUM(Failure)

    //! Whether and how an update that moves the web service to another origin was accepted.
    enum ServiceMove {
        //! The update keeps the service's scheme, host and port, names none, or is no update.
        ServiceKept,
        //! It moves the service and verifies against the updater's trust anchors.
        ServiceMoveVerified,
        //! It moves the service without verifying, as PassUpdater::setServiceMoveAllowed() allowed.
        ServiceMoveAllowed,
    };
    Q_ENUM(ServiceMove)

    //! A Failed result with no failure reason and nothing in it.
    UpdateResult();
    //! Copies \a other; both share the same immutable data.
    UpdateResult(const UpdateResult &other);
    //! Moves \a other into a new object; \a other may only be assigned to or destroyed.
    UpdateResult(UpdateResult &&other) noexcept;
    //! Makes this value share the data of \a other.
    UpdateResult &operator=(const UpdateResult &other);
    //! Moves \a other into this object; \a other may only be assigned to or destroyed.
    UpdateResult &operator=(UpdateResult &&other) noexcept;
    //! Releases this value's share of the data.
    ~UpdateResult();

    //! Exchanges this value with \a other; never fails.
    void swap(UpdateResult &other) noexcept { d.swap(other.d); }

    //! How the check ended.
    Status status() const;
    //! NoFailure unless status() is Failed.

    Failure failure() const;
    //! A short English explanation; empty when updated or not modified.
    QString errorString() const;
    //! The status code of the server's last answer; 0 when there was none.
    int httpStatusCode() const;

    //! The server's Last-Modified of an update, or of a 304 (the one sent when the 304
    //! carries none); keep it for the next fetchUpdate(). Invalid when the server sent none,
    //! or one more than a day ahead of this clock, which would stick to the file for good.
    QDateTime lastModified() const;
    //! For a RetryLater failure, the moment the server asks to be asked again at (by
    //! this machine's clock when the answer came: "Retry-After" in seconds, or as an HTTP
    //! date), at most PassUpdater::maximumRetryAfter ahead; invalid when it gave none or
    //! for other results.
    QDateTime retryAfter() const;
    //! The new package as the server sent it; empty unless Updated.
    QByteArray newPackage() const;
    //! The pass loaded from newPackage(), owned by the result; null unless Updated. Use
    //! it from one thread at a time, as any pass.
    Pass *newPass() const;
    //! What differs from the old pass, fields first (in the new pass's order, then
    //! removed fields), then the pass's own changes. Empty unless Updated.
    QList<PassChange> changes() const;

    //! The verdict on the new package when the updater holds trust anchors (for an
    //! update and for a NotVerified failure); a Malformed default otherwise.
    VerificationResult verification() const;

    //! For an update, whether it moves the web service and why the move was accepted;
    //! ServiceKept otherwise (a refused move is a ServiceMoveRefused failure).
    ServiceMove serviceMove() const;

    //! For the updater, which fills in the private record.
    explicit UpdateResult(UpdateResultPrivate *data);

private:
    QExplicitlySharedDataPointer<const UpdateResultPrivate> d;
};

} // namespace Zentrin

Q_DECLARE_SHARED(Zentrin::UpdateResult)

#endif
