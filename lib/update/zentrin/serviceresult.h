#ifndef ZENTRIN_SERVICERESULT_H
#define ZENTRIN_SERVICERESULT_H

#include <zentrin/updateresult.h>
#include <zentrin/zentrinupdate_export.h>

#include <QMetaType>
#include <QSharedDataPointer>
#include <QString>
#include <QStringList>

namespace Zentrin {

class ServiceResultPrivate;

/*!
    The answer of a pass's web service to a registration, an unregistration, a
    request for the serial numbers of updated passes, or log messages. An immutable,
    implicitly shared value.

    httpStatusCode() tells the successful answers apart: a registration answers 201
    when new and 200 when the device was registered already; the serial numbers 200
    with a list and 204 when no pass has changed.
*/
class ZENTRINUPDATE_EXPORT ServiceResult
{
    Q_GADGET

public:
    //! How the exchange ended.
    enum Status {
        //! The server answered with success (2xx).
        Succeeded,
        //! No web service URL, or (for registrations) no usable authentication token; nothing was sent.
        NoService,
        //! The server answered 401.
        Unauthorized,
        //! See failure().
        Failed,
    };
    Q_ENUM(Status)

    //! A Failed result with no failure reason.
    ServiceResult();
    //! Copies \a other; both share the same immutable data.
    ServiceResult(const ServiceResult &other);
    //! Moves \a other into a new object; \a other may only be assigned to or destroyed.
    ServiceResult(ServiceResult &&other) noexcept;
    //! Makes this value share the data of \a other.
    ServiceResult &operator=(const ServiceResult &other);
    //! Moves \a other into this object; \a other may only be assigned to or destroyed.
    ServiceResult &operator=(ServiceResult &&other) noexcept;
    //! Releases this value's share of the data.
    ~ServiceResult();

    //! Exchanges this value with \a other; never fails.
    void swap(ServiceResult &other) noexcept { d.swap(other.d); }

    //! How the exchange ended.
    Status status() const;
    //! As for updates; NoFailure unless Failed.
    UpdateResult::Failure failure() const;
    //! A short English explanation when not Succeeded; empty otherwise. Never holds the token.
    QString errorString() const;
    //! The HTTP status of the final answer; 0 when no answer came.
    int httpStatusCode() const;

    //! A registration the server already had (it answered 200, not 201).
    bool wasAlreadyRegistered() const;

    //! The serial numbers of the passes updated since the tag given, and the tag to
    //! give next time; for a 204, no serial numbers and the tag that was given.
    QStringList serialNumbers() const;
    //! The tag ("lastUpdated") to give as passesUpdatedSince next time; empty unless a list came.
    QString lastUpdated() const;

    //! For the updater, which fills in the private record.
    explicit ServiceResult(ServiceResultPrivate *data);

private:
    QSharedDataPointer<ServiceResultPrivate> d;
};

} // namespace Zentrin

Q_DECLARE_SHARED(Zentrin::ServiceResult)

#endif
