/*
 * Talks to the web service that a pass names: it fetches a newer version of the pass, registers
 * and unregisters a device, asks which serial numbers changed and sends log messages. A request
 * method forms its address with serviceEndpoint(), fills an ExchangeRequest and passes it to
 * PassUpdaterPrivate::run() with a lambda that turns the outcome into a result. A request that
 * cannot be sent gets its result through answerLater() instead, so the caller receives a future
 * either way. The functions in the unnamed namespace decide what an answer means, while the
 * private object holds the settings the requests share.
 */
#include "passupdater_p.h"

#include "passchanges_p.h"
#include "serviceendpoint_p.h"
#include "serviceresult_p.h"
#include "updateresult_p.h"

#include <zentrin/fieldformatter.h>
#include <zentrin/pass.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <optional>

namespace Zentrin {

namespace {

// What the protocol needs of a pass, copied so that the pass may go at once.
struct PassIdentity
{
    // An empty authorization means that the pass has no token that can be sent, and fetchUpdate()
    // and registrationRequest() answer NoService for it. The token "abc" becomes "ApplePass abc",
    // while a token with a line break or an "é" leaves the member empty.
    explicit PassIdentity(const Pass &pass)
        : service(pass.webServiceUrl())
        , passTypeIdentifier(pass.passTypeIdentifier())
        , serialNumber(pass.serialNumber())
    {
        const QString token = pass.authenticationToken();
        // Only printable ASCII can go in a header without changing what the header says.
        const bool printable = std::all_of(token.cbegin(), token.cend(),
                                           [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7f; });
        // std::all_of is true for an empty range, so an empty token has to be ruled out on its
        // own. Every character is below 0x7f by now, so toLatin1() loses nothing.
        if (!token.isEmpty() && printable)
            authorization = "ApplePass " + token.toLatin1();
    }

    QUrl service;
    QString passTypeIdentifier;
    QString serialNumber;
    QByteArray authorization;
};

const QString noServiceReason = QStringLiteral("The pass names no web service");
const QString noTokenReason = QStringLiteral("The pass has no authentication token that can be sent");

// A record with a status and why; both result types hold these members.
template<typename Private, typename Status>
Private *resultRecord(Status status, UpdateResult::Failure failure, const QString &reason, int httpStatusCode)
{
    // The record is a bare pointer until the caller wraps it in its result type, so nothing that
    // can return early should come between the two.
    auto *result = new Private;
    result->status = status;
    result->failure = failure;
    result->errorString = reason;
    result->httpStatusCode = httpStatusCode;
    return result;
}

UpdateResult updateResult(UpdateResult::Status status, UpdateResult::Failure failure, const QString &reason,
                          int httpStatusCode = 0)
{
    return UpdateResult(resultRecord<UpdateResultPrivate>(status, failure, reason, httpStatusCode));
}

ServiceResult serviceResult(ServiceResult::Status status, UpdateResult::Failure failure, const QString &reason)
{
    return ServiceResult(resultRecord<ServiceResultPrivate>(status, failure, reason, 0));
}

// An answer with a status the endpoint does not list.
std::pair<UpdateResult::Failure, QString> unlistedStatus(int status)
{
    // A 502 is a ServerError and a 302 an UnexpectedResponse. A 503 gets here from
    // interpretUpdate() only when it carries no valid retry time.
    if (status >= 500 && status <= 599)
        return { UpdateResult::ServerError, QStringLiteral("The server answered %1").arg(status) };
    return { UpdateResult::UnexpectedResponse, QStringLiteral("The server answered %1 unexpectedly").arg(status) };
}

// Sorts the outcome in a fixed order: transport failure, status, whether the body is a pass,
// whether it is the same pass, signature, and last the move of the service. Each step returns at
// once when it fails, so a later step can rely on the earlier ones, and newPass, newPackage and
// changes are filled in only when all have passed.
UpdateResult interpretUpdate(const Pass &old, const QDateTime &lastModified, const PassVerifier &verifier,
                             const FieldFormatter &formatter, bool serviceMoveAllowed, const ExchangeOutcome &outcome)
{
    const int status = outcome.httpStatusCode;
    if (outcome.failure != UpdateResult::NoFailure)
        return updateResult(UpdateResult::Failed, outcome.failure, outcome.errorString, status);
    // Only a 200 leaves the switch; every other status returns from inside it, so the code below
    // always has a package body to read.
    switch (status) {
    case 200:
        break;
    case 304: {
        auto *result = new UpdateResultPrivate;
        result->status = UpdateResult::NotModified;
        result->httpStatusCode = status;
        // An answer without a valid time keeps the one the request was made with, so the caller
        // can store the result's lastModified and still make a conditional request next time.
        result->lastModified = outcome.lastModified.isValid() ? outcome.lastModified : lastModified;
        return UpdateResult(result);
    }
    case 401:
        return updateResult(UpdateResult::Unauthorized, UpdateResult::NoFailure,
                            QStringLiteral("The server does not accept the pass's authentication token"), status);
    case 404:
    case 410:
        return updateResult(UpdateResult::Gone, UpdateResult::NoFailure,
                            QStringLiteral("The server no longer knows the pass (%1)").arg(status), status);
    case 429:
    case 503:
        // A 503 without a time is an ordinary server error.
        if (status == 429 || outcome.retryAfter.isValid()) {
            // A 429 comes here even without a time, so retryAfter may be invalid in a RetryLater
            // result and has to be checked before use.
            auto *result = resultRecord<UpdateResultPrivate>(
                UpdateResult::Failed, UpdateResult::RetryLater,
                QStringLiteral("The server asks to be asked later (%1)").arg(status), status);
            result->retryAfter = outcome.retryAfter;
            return UpdateResult(result);
        }
        Q_FALLTHROUGH();
    default: {
        const auto [failure, reason] = unlistedStatus(status);
        return updateResult(UpdateResult::Failed, failure, reason, status);
    }
    }

    // The parsed pass is owned here until it moves into the result, so the early returns below
    // free it.
    std::unique_ptr<Pass> updated(Pass::fromData(outcome.body));
    const auto failed = [status](UpdateResult::Failure failure, const QString &reason) {
        return updateResult(UpdateResult::Failed, failure, reason, status);
    };
    if (!updated)
        return failed(UpdateResult::NotAPass, QStringLiteral("The server's answer is not a pass"));
    // The type identifier, serial number, team identifier and token must all equal those of the
    // old pass, or the package counts as some other pass and is not taken.
    if (updated->passTypeIdentifier() != old.passTypeIdentifier())
        return failed(UpdateResult::DifferentPassTypeIdentifier,
                      QStringLiteral("The update names another pass type identifier"));
    if (updated->serialNumber() != old.serialNumber())
        return failed(UpdateResult::DifferentSerialNumber, QStringLiteral("The update names another serial number"));
    if (updated->teamIdentifier() != old.teamIdentifier())
        return failed(UpdateResult::DifferentTeamIdentifier,
                      QStringLiteral("The update names another team identifier"));
    // fetchUpdate() goes on only with a non-empty token in the old pass, so an update that drops
    // its token fails here just as one that changes it does.
    if (updated->authenticationToken() != old.authenticationToken())
        return failed(UpdateResult::DifferentAuthenticationToken,
                      QStringLiteral("The update carries another authentication token"));

    auto *result = new UpdateResultPrivate;
    result->httpStatusCode = status;
    // Without trust anchors there is nothing to verify against, so the step is skipped and
    // verification keeps its initial value. With at least one anchor, an update that does not
    // verify is refused, and the result still carries the verification to show why.
    if (verifier.trustAnchorCount() > 0) {
        result->verification = verifier.verify(outcome.body);
        if (!result->verification.isVerified()) {
            result->status = UpdateResult::Failed;
            result->failure = UpdateResult::NotVerified;
            result->errorString = QStringLiteral("The update does not verify: ") + result->verification.reason();
            return UpdateResult(result);
        }
    }
    const QUrl newService = updated->webServiceUrl();
    // Only scheme, host and port count, with default ports filled in: an https address with port
    // 443 written out matches the same host without a port, and a new path is no move. An update
    // that names no service at all is not treated as a move either.
    if (!newService.isEmpty() && !isSameOrigin(newService, old.webServiceUrl())) {
        // When anchors are set, an unverified update has already returned above, so
        // serviceMoveAllowed matters only to an updater without anchors.
        if (result->verification.isVerified()) {
            result->serviceMove = UpdateResult::ServiceMoveVerified;
        } else if (serviceMoveAllowed) {
            result->serviceMove = UpdateResult::ServiceMoveAllowed;
        } else {
            result->status = UpdateResult::Failed;
            result->failure = UpdateResult::ServiceMoveRefused;
            // The message shows just the scheme, host and port, since user info, path or query
            // could carry something that does not belong in an error text.
            result->errorString = QStringLiteral("The update moves the web service to %1, another origin, without "
                                                 "verifying against trust anchors or being allowed to")
                                      .arg(newService.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemovePath
                                                                      | QUrl::RemoveQuery | QUrl::RemoveFragment));
            return UpdateResult(result);
        }
    }
    result->status = UpdateResult::Updated;
    result->lastModified = outcome.lastModified;
    result->newPackage = outcome.body;
    // The changes must be worked out before the next line moves the pass away, as updated is null
    // from then on.
    result->changes = passChanges(old, *updated, formatter);
    result->newPass = std::move(updated);
    return UpdateResult(result);
}

// The answer of an endpoint that succeeds with one of the given statuses; a 401 is
// Unauthorized, any other status a failure. Null for a success, which the caller fills in.
ServiceResultPrivate *serviceAnswer(const ExchangeOutcome &outcome, std::initializer_list<int> successes)
{
    // The failure branches below set no status, except for a 401, and so rely on the one a new
    // ServiceResultPrivate starts with. A caller must look for Succeeded before it adds anything
    // of its own.
    auto *result = new ServiceResultPrivate;
    result->httpStatusCode = outcome.httpStatusCode;
    // A failed exchange is dealt with before the status is looked at, so a status that arrived
    // before the failure cannot turn it into a success.
    if (outcome.failure != UpdateResult::NoFailure) {
        result->failure = outcome.failure;
        result->errorString = outcome.errorString;
    } else if (std::find(successes.begin(), successes.end(), outcome.httpStatusCode) != successes.end()) {
        result->status = ServiceResult::Succeeded;
    } else if (outcome.httpStatusCode == 401) {
        result->status = ServiceResult::Unauthorized;
        result->errorString = QStringLiteral("The server does not accept the pass's authentication token");
    } else {
        std::tie(result->failure, result->errorString) = unlistedStatus(outcome.httpStatusCode);
    }
    return result;
}

// Fills in the serial numbers of a 200; false when the body is not the documented JSON.
bool readSerialNumbers(const QByteArray &body, ServiceResultPrivate *result)
{
    // Text that is not JSON, or whose top level is not an object, gives an empty object here. Both
    // values are then undefined and the check below turns the body down.
    const QJsonObject object = QJsonDocument::fromJson(body).object();
    const QJsonValue list = object.value(QLatin1String("serialNumbers"));
    const QJsonValue tag = object.value(QLatin1String("lastUpdated"));
    if (!list.isArray() || !(tag.isString() || tag.isDouble()))
        return false;
    for (const QJsonValue &serialNumber : list.toArray()) {
        // One entry of another type spoils the whole list. The numbers appended before it stay in
        // the result, so the caller has to clear them when this returns false.
        if (!serialNumber.isString())
            return false;
        result->serialNumbers.append(serialNumber.toString());
    }
    // The tag is handed back as text whether it came as a string or a number. Format 'f' with no
    // decimals writes 1700000000 in full, where the default format would give "1.7e+09"; a
    // fraction is rounded away.
    result->lastUpdated = tag.isString() ? tag.toString() : QString::number(tag.toDouble(), 'f', 0);
    return true;
}

// The answer when an endpoint's address cannot be formed, as serviceEndpoint() left it.
ServiceResult serviceAddressAnswer(const QString &refusal)
{
    // serviceEndpoint() sets a refusal only for a segment it turns down. An empty address with no
    // refusal therefore means that the service address itself was empty or invalid.
    return refusal.isEmpty() ? serviceResult(ServiceResult::NoService, UpdateResult::NoFailure, noServiceReason)
                             : serviceResult(ServiceResult::Failed, UpdateResult::IdentifierRefused, refusal);
}

// The request to a pass's registration for a device, or the answer given instead.
std::pair<ExchangeRequest, std::optional<ServiceResult>>
registrationRequest(const Pass &pass, const QString &deviceLibraryIdentifier, const QByteArray &method)
{
    // Shared by registerDevice() and unregisterDevice(), which differ in the method and the body.
    // When the second part of the pair holds a value, the request is incomplete and must not be
    // sent.
    const PassIdentity identity(pass);
    ExchangeRequest request;
    request.method = method;
    QString refusal;
    request.url = serviceEndpoint(identity.service,
                                  { QStringLiteral("devices"), deviceLibraryIdentifier, QStringLiteral("registrations"),
                                    identity.passTypeIdentifier, identity.serialNumber },
                                  &refusal);
    // A pass without a service or token takes no part, whatever its identifiers.
    if (request.url.isEmpty() && refusal.isEmpty())
        return { request, serviceAddressAnswer(refusal) };
    // The refusal may already be set at this point, but the token goes first: a pass with neither
    // a token nor a serial number gets NoService, not IdentifierRefused.
    if (identity.authorization.isEmpty())
        return { request, serviceResult(ServiceResult::NoService, UpdateResult::NoFailure, noTokenReason) };
    if (!refusal.isEmpty())
        return { request, serviceAddressAnswer(refusal) };
    request.authorization = identity.authorization;
    // Nothing of the answer is read but its status: the bound keeps an error page small.
    request.maximumBodySize = PassUpdater::maximumServiceResponseSize;
    return { request, std::nullopt };
}

QByteArray compactJson(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

PassUpdater::PassUpdater(QNetworkAccessManager *manager, QObject *parent)
    : QObject(parent)
    , d(new PassUpdaterPrivate)
{
    d->q = this;
    d->settings.manager = manager;
    // The settings point at the pool inside the same private object, so they must not be used once
    // that object is gone.
    d->settings.connections = &d->connections;
    d->settings.sslConfiguration = QSslConfiguration::defaultConfiguration();
    d->settings.timeout = defaultTimeout;
}

PassUpdater::~PassUpdater() = default;

QNetworkAccessManager *PassUpdater::networkAccessManager() const
{
    return d->settings.manager;
}

void PassUpdater::setSslConfiguration(const QSslConfiguration &configuration)
{
    d->settings.sslConfiguration = configuration;
    // Connections kept so far were verified under the configuration before.
    d->connections.clear();
}

QSslConfiguration PassUpdater::sslConfiguration() const
{
    return d->settings.sslConfiguration;
}

void PassUpdater::setPlainHttpAllowed(bool allowed)
{
    d->settings.plainHttpAllowed = allowed;
}

bool PassUpdater::isPlainHttpAllowed() const
{
    return d->settings.plainHttpAllowed;
}

void PassUpdater::setTimeout(int milliseconds)
{
    // Zero and negative values become 1, so the timeout is always at least one millisecond.
    d->settings.timeout = std::max(1, milliseconds);
}

int PassUpdater::timeout() const
{
    return d->settings.timeout;
}

void PassUpdater::setMaximumPackageSize(qint64 bytes)
{
    // A negative limit is stored as 0. The limit is copied into the request when a fetch starts,
    // so a change does not reach a fetch under way.
    d->maximumPackageSize = std::max<qint64>(0, bytes);
}

qint64 PassUpdater::maximumPackageSizeInUse() const
{
    return d->maximumPackageSize;
}

int PassUpdater::addTrustAnchors(const QByteArray &pem)
{
    return d->verifier.addTrustAnchors(pem);
}

int PassUpdater::addTrustAnchorsFromFile(const QString &fileName)
{
    return d->verifier.addTrustAnchorsFromFile(fileName);
}

void PassUpdater::setLocale(const QLocale &locale)
{
    d->locale = locale;
}

QLocale PassUpdater::locale() const
{
    // Until setLocale() is called, this follows QLocale's current default, so a later
    // QLocale::setDefault() shows in the next fetch.
    return d->locale.value_or(QLocale());
}

void PassUpdater::setTimeZone(const QTimeZone &zone)
{
    d->zone = zone;
}

QTimeZone PassUpdater::timeZone() const
{
    return d->zone;
}

int PassUpdater::trustAnchorCount() const
{
    return d->verifier.trustAnchorCount();
}

void PassUpdater::setServiceMoveAllowed(bool allowed)
{
    // fetchUpdate() copies the flag into its lambda, so a change applies to fetches started
    // afterwards.
    d->serviceMoveAllowed = allowed;
}

bool PassUpdater::isServiceMoveAllowed() const
{
    return d->serviceMoveAllowed;
}

QFuture<UpdateResult> PassUpdater::fetchUpdate(const Pass &pass, const QDateTime &lastModified)
{
    // Going through the raw data makes the other overload parse a pass of its own, so the caller's
    // pass need not outlive the call.
    return fetchUpdate(pass.rawData(), lastModified);
}

QFuture<UpdateResult> PassUpdater::fetchUpdate(const QByteArray &package, const QDateTime &givenLastModified)
{
    // A time that is turned down becomes a null QDateTime, both in the request and as the time a
    // 304 falls back on.
    const QDateTime lastModified = isPlausibleLastModified(givenLastModified) ? givenLastModified : QDateTime();
    // The answer is compared with this pass long after the call has returned, so the lambda has to
    // own it. It is a shared pointer because std::function needs a callable that can be copied,
    // which a captured std::unique_ptr would prevent.
    const std::shared_ptr<const Pass> old(Pass::fromData(package));
    if (!old)
        return d->answerLater(updateResult(UpdateResult::Failed, UpdateResult::NotAPass,
                                           QStringLiteral("The package to update is not a pass")));
    const PassIdentity identity(*old);
    ExchangeRequest request;
    QString refusal;
    // With the service path "/api/", type "pass.example" and serial number "42", the path becomes
    // "/api/v1/passes/pass.example/42".
    request.url = serviceEndpoint(
        identity.service, { QStringLiteral("passes"), identity.passTypeIdentifier, identity.serialNumber }, &refusal);
    // A pass without a service or token takes no part, whatever its identifiers.
    if ((request.url.isEmpty() && refusal.isEmpty()) || identity.authorization.isEmpty())
        return d->answerLater(
            updateResult(UpdateResult::NoService, UpdateResult::NoFailure,
                         request.url.isEmpty() && refusal.isEmpty() ? noServiceReason : noTokenReason));
    // Only a pass with both a service and a token gets this far, so IdentifierRefused speaks of
    // the identifiers alone.
    if (!refusal.isEmpty())
        return d->answerLater(updateResult(UpdateResult::Failed, UpdateResult::IdentifierRefused, refusal));
    request.authorization = identity.authorization;
    request.ifModifiedSince = lastModified;
    request.maximumBodySize = d->maximumPackageSize;
    // The lambda keeps a pointer, not a copy, so the anchors that count are those present when the
    // answer arrives. The locale, the zone and the permission to move the service are fixed at the
    // call instead.
    const PassVerifier *verifier = &d->verifier;
    // The locale and zone of the call, whatever is set while the exchange runs.
    auto formatter = std::make_shared<FieldFormatter>(locale());
    formatter->setTimeZone(d->zone);
    return d->run<UpdateResult>(std::move(request),
                                [old, lastModified, verifier, formatter,
                                 serviceMoveAllowed = d->serviceMoveAllowed](const ExchangeOutcome &outcome) {
                                    return interpretUpdate(*old, lastModified, *verifier, *formatter,
                                                           serviceMoveAllowed, outcome);
                                });
}

QFuture<ServiceResult> PassUpdater::registerDevice(const Pass &pass, const QString &deviceLibraryIdentifier,
                                                   const QString &pushToken)
{
    auto [request, answer] = registrationRequest(pass, deviceLibraryIdentifier, "POST");
    // A ready answer means that nothing is sent, yet the caller still gets it through a future and
    // not during this call.
    if (answer)
        return d->answerLater(*answer);
    request.contentType = "application/json";
    request.body = compactJson({ { QStringLiteral("pushToken"), pushToken } });
    return d->run<ServiceResult>(std::move(request), [](const ExchangeOutcome &outcome) {
        ServiceResultPrivate *result = serviceAnswer(outcome, { 200, 201 });
        // Both statuses are successes, and only the 200 says that the registration was there
        // before. A 201 and any failure leave the flag false.
        result->alreadyRegistered = result->status == ServiceResult::Succeeded && outcome.httpStatusCode == 200;
        return ServiceResult(result);
    });
}

QFuture<ServiceResult> PassUpdater::unregisterDevice(const Pass &pass, const QString &deviceLibraryIdentifier)
{
    auto [request, answer] = registrationRequest(pass, deviceLibraryIdentifier, "DELETE");
    if (answer)
        return d->answerLater(*answer);
    return d->run<ServiceResult>(std::move(request), [](const ExchangeOutcome &outcome) {
        return ServiceResult(serviceAnswer(outcome, { 200 }));
    });
}

QFuture<ServiceResult> PassUpdater::fetchUpdatedSerialNumbers(const Pass &pass, const QString &deviceLibraryIdentifier,
                                                              const QString &passesUpdatedSince)
{
    ExchangeRequest request;
    QString refusal;
    // No authorization is set for this request, so a pass without a token can be asked about too,
    // unlike in registrationRequest().
    request.url = serviceEndpoint(pass.webServiceUrl(),
                                  { QStringLiteral("devices"), deviceLibraryIdentifier, QStringLiteral("registrations"),
                                    pass.passTypeIdentifier() },
                                  &refusal);
    if (request.url.isEmpty())
        return d->answerLater(serviceAddressAnswer(refusal));
    if (!passesUpdatedSince.isEmpty()) {
        // A query already in the service address is kept and the new item joined to it: "k=1" and
        // the tag "5 6" give "k=1&passesUpdatedSince=5%206". Encoding the tag keeps an "&" or "+"
        // in it from being read as part of the query's syntax.
        QByteArray query = request.url.query(QUrl::FullyEncoded).toLatin1();
        if (!query.isEmpty())
            query += '&';
        query += "passesUpdatedSince=" + QUrl::toPercentEncoding(passesUpdatedSince);
        request.url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    }
    request.maximumBodySize = maximumServiceResponseSize;
    // The tag is captured because a 204 brings no new one: nothing has changed, so the caller gets
    // back the tag it asked with and can use it again.
    return d->run<ServiceResult>(std::move(request), [passesUpdatedSince](const ExchangeOutcome &outcome) {
        ServiceResultPrivate *result = serviceAnswer(outcome, { 200, 204 });
        if (result->status == ServiceResult::Succeeded && outcome.httpStatusCode == 204) {
            result->lastUpdated = passesUpdatedSince;
        } else if (result->status == ServiceResult::Succeeded && !readSerialNumbers(outcome.body, result)) {
            // The result was already marked as succeeded because of its 200, so status, failure
            // and reason are all replaced, and a half-read list is dropped.
            result->serialNumbers.clear();
            result->status = ServiceResult::Failed;
            result->failure = UpdateResult::UnreadableResponse;
            result->errorString = QStringLiteral("The server's list of serial numbers cannot be read");
        }
        return ServiceResult(result);
    });
}

QFuture<ServiceResult> PassUpdater::sendLogMessages(const QUrl &webServiceUrl, const QStringList &messages)
{
    // This takes an address and not a pass, so there is no token to send and only a missing
    // service can stop it: the fixed segment "log" is never refused.
    ExchangeRequest request;
    request.method = "POST";
    QString refusal;
    request.url = serviceEndpoint(webServiceUrl, { QStringLiteral("log") }, &refusal);
    if (request.url.isEmpty())
        return d->answerLater(serviceAddressAnswer(refusal));
    request.contentType = "application/json";
    // Two messages "a" and "b" are sent as {"logs":["a","b"]}; an empty list is still sent, as an
    // empty array.
    request.body = compactJson({ { QStringLiteral("logs"), QJsonArray::fromStringList(messages) } });
    request.maximumBodySize = maximumServiceResponseSize;
    return d->run<ServiceResult>(std::move(request), [](const ExchangeOutcome &outcome) {
        return ServiceResult(serviceAnswer(outcome, { 200 }));
    });
}

} // namespace Zentrin
