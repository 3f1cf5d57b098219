/*
 * Drives PassUpdater against servers that live in the same process and checks both ends of each
 * exchange: the result the caller gets and the requests the server recorded. A test typically
 * builds the old package with oldPackage() or passJson, sets the answer with serve() or a handler
 * of its own, starts a call on a fresh updater() and reads the future with await. The server, the
 * network manager and the message recorder are renewed for every test by init, while the
 * certificates are made once. Packages name the address of the running server, so they have to be
 * built after it was started. When a test ends, cleanup searches the recorded log messages for the
 * token.
 */
#include "futurewait.h"
#include "loopbackserver.h"
#include "packagefiles.h"

#include <messagerecorder.h>
#include <packagebuilder.h>
#include <signing.h>

#include <zentrin/pass.h>
#include <zentrin/passupdater.h>

#include <QCryptographicHash>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScopeGuard>
#include <QSslCertificate>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using Signing::Credential;
using Zentrin::PassChange;
using Zentrin::PassUpdater;
using Zentrin::ServiceResult;
using Zentrin::UpdateResult;

namespace {

const QString token = u"vxwxd7J8AlNNFPS8k0a0FfUFtq0ewzFdc"_s;
// The same token behind its scheme word, as the header has to carry it; a change to one of the two
// constants needs the same change in the other.
const QByteArray authorization = "ApplePass vxwxd7J8AlNNFPS8k0a0FfUFtq0ewzFdc";
const QByteArray lastModifiedText = "Wed, 21 Oct 2026 07:28:00 GMT";
const QDateTime lastModifiedTime(QDate(2026, 10, 21), QTime(7, 28), Qt::UTC);
// Small enough that a body over it is quick to send.
constexpr qint64 testPackageBound = 64 * 1024;

// The key "changeMessage" is left out when the text is empty, so that a field without a message
// lacks the member instead of having an empty one.
QJsonObject field(const QString &key, const QString &label, const QString &value,
                  const QString &changeMessage = QString())
{
    QJsonObject object { { u"key"_s, key }, { u"label"_s, label }, { u"value"_s, value } };
    if (!changeMessage.isEmpty())
        object.insert(u"changeMessage"_s, changeMessage);
    return object;
}

// A generic pass of the web service at serviceUrl; its fields, with a gate field that
// has a change message, are in "primaryFields" and "secondaryFields".
QJsonObject passJson(const QUrl &serviceUrl, const QJsonArray &primary, const QJsonArray &secondary = {})
{
    QJsonObject object = PackageBuilder::passObject(
        "generic", { { u"primaryFields"_s, primary }, { u"secondaryFields"_s, secondary } });
    // Written in encoded form, because the pass holds the address as text and a test may compare
    // it with the request that was sent.
    object.insert(u"webServiceURL"_s, QString::fromUtf8(serviceUrl.toEncoded()));
    object.insert(u"authenticationToken"_s, token);
    return object;
}

// Only the gate varies between calls. The seat stays 12C, so an update from A1 to B7 has to give
// one change and leave the seat out of it.
QJsonArray gateAndSeat(const QString &gate)
{
    return { field(u"gate"_s, u"Gate"_s, gate, u"Gate changed to %@."_s), field(u"seat"_s, u"Seat"_s, u"12C"_s) };
}

// Takes the object by value, so several rows can start from the same one and change a member each.
// An undefined value removes the key, which is how the rows "without" a member are made.
QByteArray with(QJsonObject object, const QString &key, const QJsonValue &value)
{
    if (value.isUndefined())
        object.remove(key);
    else
        object.insert(key, value);
    return PackageBuilder::package(object);
}

using Headers = QList<QPair<QByteArray, QByteArray>>;

} // namespace

// Data functions run before init, so they can use neither the server nor its address. Rows that
// depend on the port hold placeholders or only the parts of an address, and the test function puts
// them together.
class tst_PassUpdater : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void updateWithChanges();
    void changeMessageInLocale_data();
    void changeMessageInLocale();
    void resultOutlivesPassAndUpdater();
    void notModifiedSendsIfModifiedSince();
    void answers_data();
    void answers();
    void retryAfter_data();
    void retryAfter();
    void stallingServerTimesOut();
    void bodyOverTheBound_data();
    void bodyOverTheBound();
    void endlessHeader_data();
    void endlessHeader();
    void headerWithinTheBound();
    void redirects_data();
    void redirects();
    void untrustedCertificate_data();
    void untrustedCertificate();
    void plainHttpOnlyWhenAllowed();
    void otherSchemesRefused();
    void userInfoNeverSent();
    void noService_data();
    void noService();
    void dotIdentifiersNeverSent_data();
    void dotIdentifiersNeverSent();
    void updateMustVerify();
    void visibleChanges_data();
    void visibleChanges();
    void serviceMoves_data();
    void serviceMoves();
    void lastModifiedFarAhead();
    void registration_data();
    void registration();
    void serialNumbers_data();
    void serialNumbers();
    void logMessages();
    void cancelAndDestroyEndExchanges();

private:
    // Reads the current server each time. A test that replaces m_server therefore gets packages
    // for the new one, provided it builds them afterwards.
    QUrl serviceUrl() const { return m_server->url(u"/passes/"_s); }
    // The pass most tests start from: gate A1, seat 12C, serial number 0001, unsigned.
    QByteArray oldPackage() const { return PackageBuilder::package(passJson(serviceUrl(), gateAndSeat(u"A1"_s))); }
    std::unique_ptr<PassUpdater> updater();
    QByteArray signedPackage(const QJsonObject &passJson) const;
    void serve(int status, const QByteArray &body = QByteArray(), const Headers &headers = {});

    Credential m_authority;
    Credential m_serverCredential;
    Credential m_signer;
    std::unique_ptr<LoopbackServer> m_server;
    std::unique_ptr<QNetworkAccessManager> m_manager;
    std::unique_ptr<MessageRecorder> m_messages;
};

void tst_PassUpdater::initTestCase()
{
    m_authority
        = Credential::create({ u"Update Test Root"_s, {}, {} }, Credential::Authority, Credential::currentYear());
    m_serverCredential = Credential::create({ u"localhost"_s, {}, {} }, Credential::LoopbackServer,
                                            Credential::currentYear(), &m_authority);
    // Issued by the same authority as the server's certificate. That authority becomes a trust
    // anchor for passes only in the tests that call addTrustAnchors; trusting it for TLS does not
    // make the updater ask for signatures.
    m_signer = Credential::create({ u"Pass Type ID: pass.example.test"_s, u"pass.example.test"_s, u"TEAM000001"_s },
                                  Credential::Signer, Credential::currentYear(), &m_authority);
}

void tst_PassUpdater::init()
{
    m_server = std::make_unique<LoopbackServer>(m_serverCredential);
    // A port of 0 would mean that the server is not listening, and every later failure would be
    // hard to read.
    QVERIFY(m_server->url().port() > 0);
    // A manager per test, so that no connection outlives the server it went to.
    m_manager = std::make_unique<QNetworkAccessManager>();
    m_messages = std::make_unique<MessageRecorder>();
}

// No message of any test may carry the token.
void tst_PassUpdater::cleanup()
{
    // Copied out first, since the recorder and its list are gone after the reset.
    const QStringList messages = m_messages->messages();
    m_messages.reset();
    for (const QString &message : messages)
        QVERIFY2(!message.contains(token), qPrintable(message));
    // The manager goes before the server, so that its open connections end while their peer still
    // exists.
    m_manager.reset();
    m_server.reset();
}

// Gives an updater that trusts the test authority for TLS and otherwise keeps the defaults: no
// plain http, no move of the service, no trust anchors. It uses the manager of the fixture without
// owning it, so it has to be gone before cleanup drops the manager; as a local of the test it is.
std::unique_ptr<PassUpdater> tst_PassUpdater::updater()
{
    auto updater = std::make_unique<PassUpdater>(m_manager.get());
    updater->setSslConfiguration(LoopbackServer::trusting(m_authority));
    updater->setMaximumPackageSize(testPackageBound);
    // Generous: CI runs the tests in parallel under the sanitizers on two cores.
    updater->setTimeout(30000);
    return updater;
}

// The pass signed by the test signer, with no other member.
QByteArray tst_PassUpdater::signedPackage(const QJsonObject &passJson) const
{
    const PackageFiles files { { u"pass.json"_s, QJsonDocument(passJson).toJson(QJsonDocument::Compact) } };
    // The signature covers the manifest, and the manifest holds the digests of the files. The same
    // manifest bytes must therefore be signed and packed, and the files must not change after this
    // line.
    const QByteArray manifest = Signing::manifestFor(files);
    return assemble(files, manifest, Signing::signDetached(manifest, m_signer, {}, QDateTime::currentDateTimeUtc()));
}

// Answers every request alike until the next call, which replaces the handler. Tests that check
// two answers in a row call it twice and keep the same updater.
void tst_PassUpdater::serve(int status, const QByteArray &body, const Headers &headers)
{
    m_server->setHandler(
        [=](const ReceivedRequest &, QTcpSocket *socket) { LoopbackServer::respond(socket, status, body, headers); });
}

void tst_PassUpdater::updateWithChanges()
{
    // Compared with the old pass the gate changes, the seat is missing and a boarding field is
    // new, so each of the three kinds of field change occurs once.
    QJsonObject updated = passJson(serviceUrl(), { field(u"gate"_s, u"Gate"_s, u"B7"_s, u"Gate changed to %@."_s) },
                                   { field(u"boarding"_s, u"Boarding"_s, u"07:40"_s) });
    updated.insert(u"voided"_s, true);
    updated.insert(u"expirationDate"_s, u"2026-10-22T00:00:00Z"_s);
    updated.insert(u"relevantDate"_s, u"2026-10-21T07:40:00+02:00"_s);
    // One entry is a single moment and the other an interval, as the two are written differently
    // in the texts expected below.
    updated.insert(u"relevantDates"_s,
                   QJsonArray { QJsonObject { { u"date"_s, u"2026-10-21T07:40:00Z"_s } },
                                QJsonObject { { u"startDate"_s, u"2026-10-21T06:00:00Z"_s },
                                              { u"endDate"_s, u"2026-10-21T09:00:00Z"_s } } });
    const QByteArray newPackage = PackageBuilder::package(updated);
    serve(200, newPackage,
          { { "Content-Type", "application/vnd.apple.pkpass" }, { "Last-Modified", lastModifiedText } });

    const std::unique_ptr<Zentrin::Pass> old(Zentrin::Pass::fromData(oldPackage()));
    QVERIFY(old);
    const auto passUpdater = updater();
    // Set explicitly, so that the expected texts do not depend on the locale and time zone of the
    // machine.
    passUpdater->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    passUpdater->setTimeZone(QTimeZone("Europe/Berlin"));
    QFuture<UpdateResult> future = passUpdater->fetchUpdate(*old);
    // Read while the old pass still exists, to compare the address it announces with the one that
    // was requested.
    const QUrl expectedUrl = old->passUpdateUrl();
    const UpdateResult result = await(future);

    QCOMPARE(result.status(), UpdateResult::Updated);
    QCOMPARE(result.failure(), UpdateResult::NoFailure);
    QCOMPARE(result.errorString(), QString());
    QCOMPARE(result.httpStatusCode(), 200);
    QCOMPARE(result.lastModified(), lastModifiedTime);
    QCOMPARE(result.newPackage(), newPackage);
    QVERIFY(result.newPass());
    QVERIFY(result.newPass()->isVoided());

    QCOMPARE(m_server->requests().size(), 1);
    const ReceivedRequest request = m_server->requests().constFirst();
    QCOMPARE(request.method, QByteArray("GET"));
    // The service address ends in "/passes/", and the rest is appended to it: version, "passes",
    // pass type identifier and serial number.
    QCOMPARE(request.target, QByteArray("/passes/v1/passes/pass.example.test/0001"));
    QCOMPARE(request.target, expectedUrl.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority));
    QCOMPARE(request.headerValues("Authorization"), QList<QByteArray> { authorization });
    // No time was given to fetchUpdate, so none may be made up; the server would otherwise be free
    // to answer 304.
    QVERIFY(request.headerValues("If-Modified-Since").isEmpty());

    // Plain texts: valid after the old pass is gone, in every copy.
    const UpdateResult copy = result;
    // The pointer is const for the rest of the test, hence the cast. Deleting the pass here makes
    // any text that still refers to it show up when the changes are read below.
    const_cast<std::unique_ptr<Zentrin::Pass> &>(old).reset();
    const QList<PassChange> changes = copy.changes();
    // The kind is turned into its name, so a failed comparison prints "FieldAdded" instead of a
    // number.
    const auto describe = [](const PassChange &change) {
        return QStringList { QString::fromLatin1(QMetaEnum::fromType<PassChange::Kind>().valueToKey(change.kind())),
                             change.key(),
                             change.label(),
                             change.oldDisplayString(),
                             change.newDisplayString(),
                             change.displayStringMessage() };
    };
    QList<QStringList> described;
    QList<QStringList> shown;
    for (const PassChange &change : changes) {
        described.append(describe(change));
        shown.append({ change.oldText(), change.newText(), change.message() });
    }
    // As the user reads them: in the updater's locale, dates in its zone.
    const QList<QStringList> expectedShown {
        { u"A1"_s, u"B7"_s, u"Gate changed to B7."_s },
        { QString(), u"07:40"_s, QString() },
        { u"12C"_s, QString(), QString() },
        { u"false"_s, u"true"_s, QString() },
        { QString(), u"Oct 21, 2026, 7:40\u202FAM"_s, QString() },
        { QString(), u"Oct 22, 2026, 2:00\u202FAM"_s, QString() },
        { QString(), u"Oct 21, 2026, 9:40\u202FAM, Oct 21, 2026, 8:00\u202FAM \u2013 Oct 21, 2026, 11:00\u202FAM"_s,
          QString() },
    };
    QCOMPARE(shown, expectedShown);
    // The display strings the texts were made from.
    const QList<QStringList> expected {
        { u"FieldChanged"_s, u"gate"_s, u"Gate"_s, u"A1"_s, u"B7"_s, u"Gate changed to B7."_s },
        { u"FieldAdded"_s, u"boarding"_s, u"Boarding"_s, QString(), u"07:40"_s, QString() },
        { u"FieldRemoved"_s, u"seat"_s, u"Seat"_s, u"12C"_s, QString(), QString() },
        { u"VoidedChanged"_s, u"voided"_s, QString(), u"false"_s, u"true"_s, QString() },
        { u"RelevantDateChanged"_s, u"relevantDate"_s, QString(), QString(), u"2026-10-21T07:40:00+02:00"_s,
          QString() },
        { u"ExpirationDateChanged"_s, u"expirationDate"_s, QString(), QString(), u"2026-10-22T00:00:00Z"_s, QString() },
        { u"RelevantDatesChanged"_s, u"relevantDates"_s, QString(), QString(),
          u"2026-10-21T07:40:00Z, 2026-10-21T06:00:00Z/2026-10-21T09:00:00Z"_s, QString() },
    };
    QCOMPARE(described, expected);
}

void tst_PassUpdater::changeMessageInLocale_data()
{
    QTest::addColumn<QLocale>("defaultLocale");
    // Without a value the test does not call setLocale, so the updater has to fall back on the
    // default locale.
    QTest::addColumn<std::optional<QLocale>>("updaterLocale");
    QTest::addColumn<QString>("expectedMessage");
    QTest::addColumn<QString>("expectedDisplayStringMessage");

    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    // The two expected texts tell the locales apart: the message follows the locale given to the
    // updater, with a point in 30.50, while the display string message follows the default one,
    // with 30,50 and a no-break space before EUR.
    QTest::addRow("en_US given, de_DE the default")
        << german << std::optional(english) << u"Your balance is now \u20AC30.50"_s
        << u"Your balance is now 30,50\u00A0EUR"_s;
    QTest::addRow("ja_JP the default, none given: cents kept")
        << japanese << std::optional<QLocale>() << u"Your balance is now \u20AC30.50"_s
        << u"Your balance is now EUR30.50"_s;
}

void tst_PassUpdater::changeMessageInLocale()
{
    QFETCH(QLocale, defaultLocale);
    QFETCH(std::optional<QLocale>, updaterLocale);
    QFETCH(QString, expectedMessage);
    QFETCH(QString, expectedDisplayStringMessage);

    const auto balance = [this](double amount) {
        QJsonObject object { { u"key"_s, u"balance"_s },
                             { u"label"_s, u"Balance"_s },
                             { u"value"_s, amount },
                             { u"currencyCode"_s, u"EUR"_s },
                             { u"changeMessage"_s, u"Your balance is now %@"_s } };
        return PackageBuilder::package(passJson(serviceUrl(), { object }));
    };
    // The old amount is 23.5 and the new one 30.5. Both lack the second decimal, so the formatting
    // has to add it.
    serve(200, balance(30.5));
    // A default-constructed QLocale is the current default, so this line has to come before
    // setDefault.
    const QLocale previousDefault;
    QLocale::setDefault(defaultLocale);
    // A failed QCOMPARE returns from the function at once. The guard puts the default back on that
    // path too, or the later tests would run in this row's locale.
    const auto restore = qScopeGuard([&] { QLocale::setDefault(previousDefault); });
    const std::unique_ptr<Zentrin::Pass> old(Zentrin::Pass::fromData(balance(23.5)));
    QVERIFY(old);
    const auto passUpdater = updater();
    if (updaterLocale)
        passUpdater->setLocale(*updaterLocale);
    // An updater that was given no locale reports the default one, which is already this row's
    // when the updater is made.
    QCOMPARE(passUpdater->locale(), updaterLocale.value_or(defaultLocale));
    const UpdateResult result = await(passUpdater->fetchUpdate(*old));
    QCOMPARE(result.status(), UpdateResult::Updated);
    const QList<PassChange> changes = result.changes();
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes.constFirst().message(), expectedMessage);
    QCOMPARE(changes.constFirst().displayStringMessage(), expectedDisplayStringMessage);
}

// The old pass may go as soon as the update is asked for, and the updater before the
// result is read: the result's pass, package and texts are its own (run under ASan).
void tst_PassUpdater::resultOutlivesPassAndUpdater()
{
    const QByteArray newPackage = PackageBuilder::package(passJson(serviceUrl(), gateAndSeat(u"B7"_s)));
    serve(200, newPackage);
    auto old = std::unique_ptr<Zentrin::Pass>(Zentrin::Pass::fromData(oldPackage()));
    auto passUpdater = updater();
    QFuture<UpdateResult> future = passUpdater->fetchUpdate(*old);
    // No event loop has run since the call, so the exchange is still ahead: whatever the
    // comparison needs from the old pass must have been taken by fetchUpdate itself.
    old.reset();
    std::optional<UpdateResult> result = await(future);
    passUpdater.reset();
    // The future holds a copy of the result as well. Dropping it, and then the original below,
    // leaves the copy as the only holder.
    future = QFuture<UpdateResult>();
    const UpdateResult copy = *result;
    result.reset();

    QCOMPARE(copy.status(), UpdateResult::Updated);
    QCOMPARE(copy.newPackage(), newPackage);
    QVERIFY(copy.newPass());
    QCOMPARE(copy.newPass()->primaryFields().constFirst().value().toString(), u"B7"_s);
    QCOMPARE(copy.changes().size(), 1);
    const PassChange change = copy.changes().constFirst();
    QCOMPARE(change.oldText(), u"A1"_s);
    QCOMPARE(change.newText(), u"B7"_s);
    QCOMPARE(change.message(), u"Gate changed to B7."_s);
}

void tst_PassUpdater::notModifiedSendsIfModifiedSince()
{
    serve(304);
    const auto passUpdater = updater();
    const UpdateResult result = await(passUpdater->fetchUpdate(oldPackage(), lastModifiedTime));

    QCOMPARE(result.status(), UpdateResult::NotModified);
    QCOMPARE(result.httpStatusCode(), 304);
    // The answer carries no Last-Modified header, so the result returns the time that was sent. A
    // caller can store it without treating a 304 as a special case.
    QCOMPARE(result.lastModified(), lastModifiedTime);
    QVERIFY(result.newPackage().isEmpty());
    QVERIFY(!result.newPass());
    QVERIFY(result.changes().isEmpty());
    QCOMPARE(m_server->requests().size(), 1);
    QCOMPARE(m_server->requests().constFirst().headerValues("If-Modified-Since"),
             QList<QByteArray> { lastModifiedText });
    QCOMPARE(m_server->requests().constFirst().headerValues("Authorization"), QList<QByteArray> { authorization });
}

void tst_PassUpdater::answers_data()
{
    // The enum values travel as int, and the test converts the result's values in the same way
    // before it compares them.
    QTest::addColumn<int>("httpStatus");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("failure");

    // The address is a fixed one because no server exists yet. It is also another origin than the
    // old pass names, so the rows below show that the identifiers, the team and the token are
    // compared before the move of the service is judged.
    const QJsonObject same = passJson(QUrl(u"https://example.test/passes/"_s), gateAndSeat(u"B7"_s));
    QTest::addRow("401: token refused") << 401 << QByteArray() << int(UpdateResult::Unauthorized)
                                        << int(UpdateResult::NoFailure);
    QTest::addRow("404: gone") << 404 << QByteArray() << int(UpdateResult::Gone) << int(UpdateResult::NoFailure);
    QTest::addRow("410: gone") << 410 << QByteArray() << int(UpdateResult::Gone) << int(UpdateResult::NoFailure);
    QTest::addRow("500: server error") << 500 << QByteArray("oops") << int(UpdateResult::Failed)
                                       << int(UpdateResult::ServerError);
    QTest::addRow("503: server error") << 503 << QByteArray() << int(UpdateResult::Failed)
                                       << int(UpdateResult::ServerError);
    QTest::addRow("403: not listed") << 403 << QByteArray() << int(UpdateResult::Failed)
                                     << int(UpdateResult::UnexpectedResponse);
    // A redirect that names no place to go is an ordinary unexpected answer, not a refused
    // redirect.
    QTest::addRow("302 without a target")
        << 302 << QByteArray() << int(UpdateResult::Failed) << int(UpdateResult::UnexpectedResponse);
    QTest::addRow("200 with a body that is not a pass")
        << 200 << QByteArray("<html>Sorry</html>") << int(UpdateResult::Failed) << int(UpdateResult::NotAPass);
    QTest::addRow("200 with another serial number")
        << 200 << with(same, u"serialNumber"_s, u"0002"_s) << int(UpdateResult::Failed)
        << int(UpdateResult::DifferentSerialNumber);
    QTest::addRow("200 with another pass type identifier")
        << 200 << with(same, u"passTypeIdentifier"_s, u"pass.example.other"_s) << int(UpdateResult::Failed)
        << int(UpdateResult::DifferentPassTypeIdentifier);
    // The identifiers are anyone's to write, the team is the issuer's.
    QTest::addRow("200 with another team identifier")
        << 200 << with(same, u"teamIdentifier"_s, u"TEAM999999"_s) << int(UpdateResult::Failed)
        << int(UpdateResult::DifferentTeamIdentifier);
    // A missing team is as different as another one; leaving the member out must not be a way past
    // the comparison. The same holds for the missing token below.
    QTest::addRow("200 without a team identifier")
        << 200 << with(same, u"teamIdentifier"_s, QJsonValue::Undefined) << int(UpdateResult::Failed)
        << int(UpdateResult::DifferentTeamIdentifier);
    QTest::addRow("200 with another authentication token")
        << 200 << with(same, u"authenticationToken"_s, u"another-token-0123456789"_s) << int(UpdateResult::Failed)
        << int(UpdateResult::DifferentAuthenticationToken);
    QTest::addRow("200 without an authentication token")
        << 200 << with(same, u"authenticationToken"_s, QJsonValue::Undefined) << int(UpdateResult::Failed)
        << int(UpdateResult::DifferentAuthenticationToken);
}

void tst_PassUpdater::answers()
{
    QFETCH(int, httpStatus);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(int, failure);

    serve(httpStatus, body);
    const auto passUpdater = updater();
    const UpdateResult result = await(passUpdater->fetchUpdate(oldPackage()));

    QCOMPARE(int(result.status()), status);
    QCOMPARE(int(result.failure()), failure);
    QCOMPARE(result.httpStatusCode(), httpStatus);
    // Every row is a failure of some kind, so each has to explain itself without quoting the token
    // and must hand out neither bytes nor a pass, even when the body was a readable one.
    QVERIFY(!result.errorString().isEmpty());
    QVERIFY(!result.errorString().contains(token));
    QVERIFY(result.newPackage().isEmpty());
    QVERIFY(!result.newPass());
    // One request for each answer: nothing is repeated, not even after a server error.
    QCOMPARE(m_server->requests().size(), 1);
}

void tst_PassUpdater::retryAfter_data()
{
    QTest::addColumn<int>("httpStatus");
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<int>("failure");
    // Seconds from the request that the result asks to wait; -1 for no time.
    QTest::addColumn<qint64>("seconds");
    // When set, the seconds count from this moment: an HTTP date names a time, written
    // here, however long the rows before take on a loaded machine.
    QTest::addColumn<QDateTime>("from");

    const QDateTime written = QDateTime::currentDateTimeUtc();
    const auto httpDate = [&](qint64 secondsAhead) {
        // HTTP dates have English day and month names, so the C locale formats them, whatever the
        // machine uses. The time is in UTC, as the literal GMT claims.
        return QLocale::c().toString(written.addSecs(secondsAhead), u"ddd, dd MMM yyyy hh:mm:ss 'GMT'"_s).toLatin1();
    };
    // Invalid on purpose: a row with this value counts its seconds from the moment of the request.
    const QDateTime request;
    QTest::addRow("429 with seconds") << 429 << QByteArray("120") << int(UpdateResult::RetryLater) << qint64(120)
                                      << request;
    // The blanks around the number have to be ignored.
    QTest::addRow("503 with seconds") << 503 << QByteArray(" 30 ") << int(UpdateResult::RetryLater) << qint64(30)
                                      << request;
    QTest::addRow("429 with an HTTP date")
        << 429 << httpDate(3600) << int(UpdateResult::RetryLater) << qint64(3600) << written;
    // A moment that has already passed becomes the present, so a caller never gets a time to wait
    // for that lies behind it.
    QTest::addRow("503 with a date in the past: now")
        << 503 << httpDate(-3600) << int(UpdateResult::RetryLater) << qint64(0) << request;
    // An empty header text means that the header is not sent at all.
    QTest::addRow("429 without a time") << 429 << QByteArray() << int(UpdateResult::RetryLater) << qint64(-1)
                                        << request;
    QTest::addRow("429 with words") << 429 << QByteArray("soon") << int(UpdateResult::RetryLater) << qint64(-1)
                                    << request;
    // The number does not fit into 64 bits. It must end up at the maximum, not wrap to a short or
    // negative wait or be dropped as unreadable.
    QTest::addRow("429 with more seconds than believed")
        << 429 << QByteArray("99999999999999999999") << int(UpdateResult::RetryLater)
        << qint64(PassUpdater::maximumRetryAfter) << request;
    // The status 503 alone is a server error. It becomes RetryLater only with a time that can be
    // read, whereas 429 is RetryLater in any case.
    QTest::addRow("503 with words: a server error")
        << 503 << QByteArray("later") << int(UpdateResult::ServerError) << qint64(-1) << request;
}

void tst_PassUpdater::retryAfter()
{
    QFETCH(int, httpStatus);
    QFETCH(QByteArray, header);
    QFETCH(int, failure);
    QFETCH(qint64, seconds);
    QFETCH(QDateTime, from);

    serve(httpStatus, QByteArray(), header.isEmpty() ? Headers() : Headers { { "Retry-After", header } });
    const auto passUpdater = updater();
    // The moment the answer is handled lies somewhere between the two clock readings, so they give
    // the limits for the expected time.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const UpdateResult result = await(passUpdater->fetchUpdate(oldPackage()));
    const QDateTime after = QDateTime::currentDateTimeUtc();

    QCOMPARE(result.status(), UpdateResult::Failed);
    QCOMPARE(int(result.failure()), failure);
    QCOMPARE(result.httpStatusCode(), httpStatus);
    if (seconds < 0) {
        QVERIFY(!result.retryAfter().isValid());
        return;
    }
    // HTTP dates have whole seconds.
    const QDateTime earliest = (from.isValid() ? from : before).addSecs(seconds - 2);
    const QDateTime latest = (from.isValid() ? from : after).addSecs(seconds + 1);
    QVERIFY2(result.retryAfter() >= earliest, qPrintable(result.retryAfter().toString(Qt::ISODate)));
    QVERIFY2(result.retryAfter() <= latest, qPrintable(result.retryAfter().toString(Qt::ISODate)));
}

void tst_PassUpdater::stallingServerTimesOut()
{
    // The first request is answered, so that the second can go over the connection it
    // opened: the handshake, slow on a loaded machine, is then not part of the timeout.
    m_server->setHandler([answered = std::make_shared<int>(0)](const ReceivedRequest &, QTcpSocket *socket) {
        // Only the first request is answered. Later ones are recorded and left waiting on an open
        // connection, which looks to the client like a server that stalls.
        if ((*answered)++ == 0)
            LoopbackServer::respond(socket, 304);
    });
    const auto passUpdater = updater();
    QCOMPARE(await(passUpdater->fetchUpdate(oldPackage())).status(), UpdateResult::NotModified);
    // Applies to the next call. The first ran with the generous limit of updater(), as it had to
    // open the connection.
    passUpdater->setTimeout(1000);
    const UpdateResult result = await(passUpdater->fetchUpdate(oldPackage()));

    QCOMPARE(result.status(), UpdateResult::Failed);
    QCOMPARE(result.failure(), UpdateResult::Timeout);
    QCOMPARE(result.errorString(), u"The server did not answer within 1000 ms"_s);
    // Both requests arrived, so the timeout struck while waiting for an answer and not while
    // connecting.
    QCOMPARE(m_server->requests().size(), 2);
}

void tst_PassUpdater::bodyOverTheBound_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("failure");

    const QByteArray over(testPackageBound + 1, 'x');
    const QByteArray at(testPackageBound, 'x');
    // Without a Content-Length the body ends where the connection does, so the client cannot know
    // the size in advance and has to count what it reads.
    const QByteArray closing = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n";
    // Announces 65537 bytes, one more than the bound allows, and sends them all.
    QTest::addRow("announced by Content-Length")
        << "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(over.size()) + "\r\n\r\n" + over
        << int(UpdateResult::TooLarge);
    // Only two of the announced bytes ever come. The result must follow from the header alone; an
    // updater that waited for the body would end in a timeout instead.
    QTest::addRow("announced, then a few bytes and a stall")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 1000000000\r\n\r\nPK") << int(UpdateResult::TooLarge);
    QTest::addRow("no Content-Length, ended by closing") << closing + over << int(UpdateResult::TooLarge);
    // The length of a chunk is written in hexadecimal: 65537 becomes 10001. The chunk of length 0
    // ends the body.
    QTest::addRow("chunked") << "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
            + QByteArray::number(over.size(), 16) + "\r\n" + over
            + "\r\n0\r\n\r\n" << int(UpdateResult::TooLarge);
    // The bound itself is allowed. NotAPass proves that the body was read to its end and then
    // looked at, where one byte more gives TooLarge.
    QTest::addRow("exactly at the bound is read (and is no pass)") << closing + at << int(UpdateResult::NotAPass);
    QTest::addRow("exactly at the bound, announced by Content-Length, is read")
        << "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(at.size()) + "\r\n\r\n" + at
        << int(UpdateResult::NotAPass);
}

void tst_PassUpdater::bodyOverTheBound()
{
    QFETCH(QByteArray, answer);
    QFETCH(int, failure);

    // The connection is left open, so that only the bound can end the exchange early.
    m_server->setHandler([answer](const ReceivedRequest &, QTcpSocket *socket) {
        socket->write(answer);
        if (answer.contains("Connection: close"))
            socket->disconnectFromHost();
    });
    const auto passUpdater = updater();
    const UpdateResult result = await(passUpdater->fetchUpdate(oldPackage()));

    QCOMPARE(result.status(), UpdateResult::Failed);
    QCOMPARE(int(result.failure()), failure);
    QVERIFY(result.newPackage().isEmpty());
}

void tst_PassUpdater::endlessHeader_data()
{
    QTest::addColumn<bool>("tls");
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QByteArray>("repeated");

    // Each case runs over both transports, as a bound that watches the raw bytes of a socket would
    // see something else once they are encrypted.
    for (const bool tls : { true, false }) {
        const char *transport = tls ? "TLS" : "plain http";
        QTest::addRow("%s: a header line without end", transport)
            << tls << QByteArray("HTTP/1.1 200 OK\r\nX-Filler: ") << QByteArray(4096, 'a');
        QTest::addRow("%s: endless header lines", transport)
            << tls << QByteArray("HTTP/1.1 200 OK\r\n") << QByteArray("X-Filler: a\r\n").repeated(64);
        QTest::addRow("%s: a status line without end", transport)
            << tls << QByteArray("HTTP/1.1 200 ") << QByteArray(4096, 'a');
        // Each interim answer is short and complete, so a limit on a single header would never be
        // reached; they have to be counted together. The start is empty because the first repeated
        // block already opens the answer.
        QTest::addRow("%s: endless interim answers", transport)
            << tls << QByteArray() << QByteArray("HTTP/1.1 100 Continue\r\n\r\n").repeated(64);
        // The body, "PK", is complete after the chunk of length 0. What follows are header lines
        // again, and the bound has to hold for them too.
        QTest::addRow("%s: endless trailers of a chunked body", transport)
            << tls << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nPK\r\n0\r\n")
            << QByteArray("X-Trailer: a\r\n").repeated(64);
    }
}

// The server sends its start, then the repeated part for as long as the client reads
// (up to a cap far beyond the bound): only the header bound can end the exchange.
void tst_PassUpdater::endlessHeader()
{
    QFETCH(bool, tls);
    QFETCH(QByteArray, start);
    QFETCH(QByteArray, repeated);

    // The TLS server made by init is replaced by a plain one. This has to happen before the
    // package is built below, since the package names the server's address and scheme.
    if (!tls)
        m_server = std::make_unique<LoopbackServer>();
    constexpr qint64 cap = 256 * 1024 * 1024;
    // Shared between the handler, the slots it connects and the check at the end, as the slots
    // keep running after the handler has returned.
    auto sent = std::make_shared<qint64>(0);
    m_server->setHandler([start, repeated, sent](const ReceivedRequest &, QTcpSocket *socket) {
        socket->write(start);
        // Over TLS the bytes wait encrypted as well: both count, so that the server
        // writes only as fast as the client reads.
        const auto waiting = [socket] {
            // The cast gives null for a plain socket, which has no encrypted bytes to count.
            const auto *secure = qobject_cast<QSslSocket *>(socket);
            return socket->bytesToWrite() + (secure ? secure->encryptedBytesToWrite() : 0);
        };
        const auto feed = [socket, repeated, sent, waiting] {
            // Keeps at most about four blocks waiting, 16384 bytes for the blocks of 4096. Without
            // this limit the server would fill its own buffer up to the cap at once, and the
            // amount sent would say nothing about how much the client read.
            while (waiting() < 4 * repeated.size() && *sent < cap) {
                socket->write(repeated);
                *sent += repeated.size();
            }
        };
        QObject::connect(socket, &QIODevice::bytesWritten, socket, feed);
        if (auto *secure = qobject_cast<QSslSocket *>(socket))
            QObject::connect(secure, &QSslSocket::encryptedBytesWritten, socket, feed);
        // The first call starts the flow; each later one comes from a signal that bytes have left.
        feed();
    });
    const auto passUpdater = updater();
    // Needed for the plain rows and without effect on the others.
    passUpdater->setPlainHttpAllowed(true);
    const UpdateResult result = await(passUpdater->fetchUpdate(
        PackageBuilder::package(passJson(m_server->url(u"/passes/"_s), gateAndSeat(u"A1"_s)))));

    QCOMPARE(result.status(), UpdateResult::Failed);
    QCOMPARE(result.failure(), UpdateResult::HeaderTooLarge);
    QCOMPARE(result.errorString(),
             u"The server's header exceeds the limit of %1 bytes in %2 lines"_s.arg(PassUpdater::maximumHeaderSize)
                 .arg(PassUpdater::maximumHeaderLines));
    // Ending below the cap shows that the client broke off, and not that the server ran out of
    // bytes to send.
    QVERIFY(*sent < cap);
    QCOMPARE(m_server->requests().size(), 1);
}

// Headers near both bounds, after an interim answer, are an ordinary answer.
void tst_PassUpdater::headerWithinTheBound()
{
    Headers headers;
    // Leaves room for lines other than the fillers, such as the two status lines of this answer.
    const int lines = PassUpdater::maximumHeaderLines - 2;
    // Each line also holds its name, a colon, a blank and the line break.
    const QByteArray value((PassUpdater::maximumHeaderSize - 1024) / lines - 20, 'v');
    for (int line = 0; line < lines; ++line)
        headers.append({ "X-Filler-" + QByteArray::number(line), value });
    m_server->setHandler([headers](const ReceivedRequest &, QTcpSocket *socket) {
        // The header that follows must still be read as the real answer, and the few bytes of the
        // interim one must not push the sum over the bound.
        socket->write("HTTP/1.1 100 Continue\r\n\r\n");
        LoopbackServer::respond(socket, 304, QByteArray(), headers);
    });
    const auto passUpdater = updater();
    const UpdateResult result = await(passUpdater->fetchUpdate(oldPackage(), lastModifiedTime));
    QCOMPARE(result.errorString(), QString());
    QCOMPARE(result.status(), UpdateResult::NotModified);
    QCOMPARE(result.lastModified(), lastModifiedTime);
}

void tst_PassUpdater::redirects_data()
{
    // May hold the placeholders %1, %2 and %3 for ports that are known only once the servers run;
    // the test fills them in.
    QTest::addColumn<QString>("location");
    QTest::addColumn<int>("redirectStatus");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("failure");
    // Counts the requests that arrived, the first one included. A refused redirect therefore gives
    // 1, because its target is never asked.
    QTest::addColumn<int>("requests");
    QTest::addColumn<bool>("authorizationFollows");

    // The server redirects every request whose target does not end in "/moved" there.
    QTest::addRow("same origin: Authorization follows")
        << u"/moved"_s << 302 << int(UpdateResult::NotModified) << int(UpdateResult::NoFailure) << 2 << true;
    QTest::addRow("another host name: Authorization stays behind")
        << u"https://localhost:%1/moved"_s << 307 << int(UpdateResult::NotModified) << int(UpdateResult::NoFailure) << 2
        << false;
    // Another port is another origin, whose server may be someone else's.
    QTest::addRow("same host, another port: Authorization stays behind")
        << u"https://127.0.0.1:%3/moved"_s << 302 << int(UpdateResult::NotModified) << int(UpdateResult::NoFailure) << 2
        << false;
    // Permission for plain http covers a pass that names such a service. It does not extend to
    // leaving TLS in the middle of an exchange.
    QTest::addRow("https to http refused, even with http allowed")
        << u"http://127.0.0.1:%2/moved"_s << 302 << int(UpdateResult::Failed) << int(UpdateResult::RedirectRefused) << 1
        << false;
    QTest::addRow("another scheme refused") << u"ftp://127.0.0.1/moved"_s << 301 << int(UpdateResult::Failed)
                                            << int(UpdateResult::RedirectRefused) << 1 << false;
    // Every answer points to "/again" once more. The original request and the permitted redirects
    // are sent, and the next redirect is refused, which gives the maximum plus one. All stay on
    // one origin, so each carries the token.
    QTest::addRow("more than three redirects refused")
        << u"/again"_s << 308 << int(UpdateResult::Failed) << int(UpdateResult::RedirectRefused)
        << PassUpdater::maximumRedirects + 1 << true;
}

void tst_PassUpdater::redirects()
{
    QFETCH(QString, location);
    QFETCH(int, redirectStatus);
    QFETCH(int, status);
    QFETCH(int, failure);
    QFETCH(int, requests);
    QFETCH(bool, authorizationFollows);

    LoopbackServer plain;
    LoopbackServer otherPort(m_serverCredential);
    // %1 is this server's port, %2 the plain server's, %3 the other TLS server's.
    QString written = location;
    written.replace(u"%1"_s, QString::number(m_server->url().port()))
        .replace(u"%2"_s, QString::number(plain.url().port()))
        .replace(u"%3"_s, QString::number(otherPort.url().port()));
    const QByteArray target = written.toUtf8();
    // The same handler serves both TLS servers, so it ends the chain wherever the request for
    // "/moved" arrives. It holds copies, as the servers call it later.
    const auto handler = [target, redirectStatus](const ReceivedRequest &request, QTcpSocket *socket) {
        if (request.target.endsWith("/moved"))
            LoopbackServer::respond(socket, 304);
        else
            LoopbackServer::respond(socket, redirectStatus, QByteArray(), { { "Location", target } });
    };
    m_server->setHandler(handler);
    otherPort.setHandler(handler);
    const auto passUpdater = updater();
    passUpdater->setPlainHttpAllowed(true);
    const UpdateResult result = await(passUpdater->fetchUpdate(oldPackage()));

    QCOMPARE(int(result.status()), status);
    QCOMPARE(int(result.failure()), failure);
    // The requests in the order sent: the second server is only ever redirected to.
    const QList<ReceivedRequest> sent = m_server->requests() + otherPort.requests();
    QCOMPARE(sent.size(), requests);
    // The plain server exists to show that a refused redirect does not even open a connection.
    QCOMPARE(plain.connectionCount(), 0);
    // The first request goes to the service named in the pass and carries the token in every row;
    // only the later ones depend on the column.
    QCOMPARE(sent.constFirst().headerValues("Authorization"), QList<QByteArray> { authorization });
    for (const ReceivedRequest &request : sent.mid(1)) {
        QCOMPARE(request.headerValues("Authorization"),
                 authorizationFollows ? QList<QByteArray> { authorization } : QList<QByteArray>());
    }
}

void tst_PassUpdater::untrustedCertificate_data()
{
    QTest::addColumn<bool>("othersIgnoreErrors");
    QTest::addRow("alone") << false;
    QTest::addRow("while the manager's owner ignores TLS errors") << true;
}

void tst_PassUpdater::untrustedCertificate()
{
    QFETCH(bool, othersIgnoreErrors);

    // Created without an issuer, so nothing links it to the authority the updater trusts, although
    // the host name is the same as that of the usual server.
    const Credential stranger
        = Credential::create({ u"localhost"_s, {}, {} }, Credential::LoopbackServer, Credential::currentYear());
    m_server = std::make_unique<LoopbackServer>(stranger);
    serve(304);
    if (othersIgnoreErrors) {
        // The manager is shared with its owner, whose slot may wave every TLS error through. The
        // updater must refuse the certificate all the same. The manager is dropped in cleanup, so
        // the connection does not reach other tests.
        connect(m_manager.get(), &QNetworkAccessManager::sslErrors, this,
                [](QNetworkReply *reply) { reply->ignoreSslErrors(); });
    }
    const auto passUpdater = updater();
    const UpdateResult result = await(passUpdater->fetchUpdate(oldPackage()));

    QCOMPARE(result.status(), UpdateResult::Failed);
    QCOMPARE(result.failure(), UpdateResult::TlsError);
    QVERIFY2(result.errorString().startsWith(u"The server's certificate is refused: "_s),
             qPrintable(result.errorString()));
    // No request was recorded, so the token did not leave before the certificate was judged.
    QVERIFY(m_server->requests().isEmpty());
}

void tst_PassUpdater::plainHttpOnlyWhenAllowed()
{
    LoopbackServer plain;
    plain.setHandler([](const ReceivedRequest &, QTcpSocket *socket) { LoopbackServer::respond(socket, 304); });
    const QByteArray package = PackageBuilder::package(passJson(plain.url(u"/passes"_s), gateAndSeat(u"A1"_s)));
    const auto passUpdater = updater();

    const UpdateResult refused = await(passUpdater->fetchUpdate(package));
    QCOMPARE(refused.status(), UpdateResult::Failed);
    QCOMPARE(refused.failure(), UpdateResult::SchemeRefused);
    QCOMPARE(refused.errorString(), u"Plain http is not allowed"_s);
    // Turns the event loop for a moment, so that a connection opened in the background would be
    // accepted and counted before the check.
    QTest::qWait(50);
    QCOMPARE(plain.connectionCount(), 0);
    // The rule is the same for the calls that are not updates: a registration takes the address
    // from the pass, the log messages take it as an argument.
    for (const auto &service :
         { passUpdater->registerDevice(*Zentrin::Pass::fromData(package, this), u"device"_s, u"push"_s),
           passUpdater->sendLogMessages(plain.url(), { u"message"_s }) })
        QCOMPARE(await(service).failure(), UpdateResult::SchemeRefused);
    QCOMPARE(plain.connectionCount(), 0);

    // The setting is read for each call, so an updater that has just refused can go on with it.
    passUpdater->setPlainHttpAllowed(true);
    const UpdateResult allowed = await(passUpdater->fetchUpdate(package));
    QCOMPARE(allowed.status(), UpdateResult::NotModified);
    QCOMPARE(plain.requests().size(), 1);
    // This service address has no slash at its end, and the target is still the same as with one.
    QCOMPARE(plain.requests().constFirst().target, QByteArray("/passes/v1/passes/pass.example.test/0001"));
    QCOMPARE(plain.requests().constFirst().headerValues("Authorization"), QList<QByteArray> { authorization });
}

void tst_PassUpdater::otherSchemesRefused()
{
    const auto passUpdater = updater();
    // Allowed so that the refusals below come from the scheme itself and not from the rule about
    // plain http.
    passUpdater->setPlainHttpAllowed(true);
    for (const char *service : { "ftp://127.0.0.1/passes", "file:///tmp/passes", "wss://127.0.0.1/" }) {
        const QByteArray package = PackageBuilder::package(passJson(QUrl(QLatin1String(service)), gateAndSeat(u"A"_s)));
        const UpdateResult result = await(passUpdater->fetchUpdate(package));
        QCOMPARE(result.status(), UpdateResult::Failed);
        QCOMPARE(result.failure(), UpdateResult::SchemeRefused);
    }
}

// Credentials in the service URL would let the network stack answer a challenge with
// them: they are dropped, and the token goes once, in its own header.
void tst_PassUpdater::userInfoNeverSent()
{
    // The challenge is what would make QNetworkAccessManager look for a user name and password,
    // and it finds them in the address when they are there.
    serve(401, QByteArray(), { { "WWW-Authenticate", "Basic realm=\"passes\"" } });
    QUrl service = serviceUrl();
    service.setUserInfo(u"user:secret"_s);
    const auto passUpdater = updater();
    const UpdateResult result
        = await(passUpdater->fetchUpdate(PackageBuilder::package(passJson(service, gateAndSeat(u"A1"_s)))));
    QCOMPARE(result.status(), UpdateResult::Unauthorized);
    // A second request would be the network stack's answer to the challenge.
    QCOMPARE(m_server->requests().size(), 1);
    QCOMPARE(m_server->requests().constFirst().headerValues("Authorization"), QList<QByteArray> { authorization });
}

void tst_PassUpdater::noService_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("reason");

    // QTest needs the exact type of the column here, hence the explicit QJsonValue. Undefined
    // makes with() remove the member.
    QTest::addRow("no web service URL") << u"webServiceURL"_s << QJsonValue(QJsonValue::Undefined)
                                        << u"The pass names no web service"_s;
    QTest::addRow("no token") << u"authenticationToken"_s << QJsonValue(QJsonValue::Undefined)
                              << u"The pass has no authentication token that can be sent"_s;
    // Put into a header, the line break would end it and begin another one. Such a token is
    // treated like a missing one and never sent.
    QTest::addRow("token with a line break") << u"authenticationToken"_s << QJsonValue(u"token\r\nX-Injected: 1"_s)
                                             << u"The pass has no authentication token that can be sent"_s;
}

void tst_PassUpdater::noService()
{
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    QFETCH(QString, reason);

    const QByteArray package = with(passJson(serviceUrl(), gateAndSeat(u"A1"_s)), key, value);
    const auto passUpdater = updater();
    QFuture<UpdateResult> future = passUpdater->fetchUpdate(package);
    // Answered from the event loop, like every other result.
    QVERIFY(!future.isFinished());
    const UpdateResult result = await(future);
    QCOMPARE(result.status(), UpdateResult::NoService);
    QCOMPARE(result.errorString(), reason);
    // Registrations need the token as well.
    const std::unique_ptr<Zentrin::Pass> pass(Zentrin::Pass::fromData(package));
    for (const auto &registration : { passUpdater->registerDevice(*pass, u"device"_s, u"push"_s),
                                      passUpdater->unregisterDevice(*pass, u"device"_s) }) {
        const ServiceResult answer = await(registration);
        QCOMPARE(answer.status(), ServiceResult::NoService);
        QCOMPARE(answer.errorString(), reason);
    }
    // None of the three calls opened a connection, although the pass names a server that would
    // have answered in the first place.
    QCOMPARE(m_server->connectionCount(), 0);

    // Bytes that cannot be read as a pass are a failure, kept apart from a readable pass that has
    // no service.
    const UpdateResult notAPass = await(passUpdater->fetchUpdate(QByteArray("not a zip")));
    QCOMPARE(notAPass.status(), UpdateResult::Failed);
    QCOMPARE(notAPass.failure(), UpdateResult::NotAPass);
}

void tst_PassUpdater::dotIdentifiersNeverSent_data()
{
    QTest::addColumn<QString>("passTypeIdentifier");
    QTest::addColumn<QString>("serialNumber");
    QTest::addColumn<QString>("device");

    const QString type = u"pass.example.test"_s;
    // The row names are printf formats, which is why a percent sign is doubled in the names but
    // not in the values.
    QTest::addRow("serial number \"..\"") << type << u".."_s << u"device-1"_s;
    QTest::addRow("serial number \".\"") << type << u"."_s << u"device-1"_s;
    QTest::addRow("serial number empty") << type << QString() << u"device-1"_s;
    QTest::addRow("serial number \"%%2E%%2E\"") << type << u"%2E%2E"_s << u"device-1"_s;
    // Decoded once it is "%2e", decoded again it is ".", so one round of decoding would not find
    // it.
    QTest::addRow("serial number \"%%252e\", encoded twice") << type << u"%252e"_s << u"device-1"_s;
    QTest::addRow("serial number \".%%2e\"") << type << u".%2e"_s << u"device-1"_s;
    QTest::addRow("type identifier \"..\"") << u".."_s << u"0001"_s << u"device-1"_s;
    QTest::addRow("type identifier \"%%2e\"") << u"%2e"_s << u"0001"_s << u"device-1"_s;
    QTest::addRow("device \"..\"") << type << u"0001"_s << u".."_s;
    QTest::addRow("device empty") << type << u"0001"_s << QString();
    // Three dots have no special meaning in a path, so nothing may be refused in this row or the
    // next. "..%2F.." decodes to "../..", which as a whole is not a dot segment and has to travel
    // encoded as one piece.
    QTest::addRow("three dots are a name") << type << u"..."_s << u"..."_s;
    QTest::addRow("dots inside a name") << type << u"..%2F.."_s << u"a..b"_s;
}

// A segment "." or ".." (or one that decodes to it, or none) would let a server or
// proxy that normalises paths address another resource: such requests are never sent.
void tst_PassUpdater::dotIdentifiersNeverSent()
{
    QFETCH(QString, passTypeIdentifier);
    QFETCH(QString, serialNumber);
    QFETCH(QString, device);

    // The test's own version of the rule: decode until nothing changes, then compare. "%252e"
    // becomes "%2e" and then ".". The loop ends because each decoding that changes the text also
    // shortens it.
    const auto isDotSegment = [](QString segment) {
        for (QString decoded; (decoded = QUrl::fromPercentEncoding(segment.toUtf8())) != segment;)
            segment = decoded;
        return segment.isEmpty() || segment == u"."_s || segment == u".."_s;
    };
    const bool typeRefused = isDotSegment(passTypeIdentifier);
    // The address of an update holds the type identifier and the serial number, so either can
    // spoil it. The device stands only in the addresses of registrations and of the list.
    const bool serialRefused = typeRefused || isDotSegment(serialNumber);
    const bool deviceRefused = isDotSegment(device);

    // The status does not matter here; the answer merely has to end each exchange that is allowed
    // to start.
    serve(404);
    QJsonObject object = passJson(serviceUrl(), gateAndSeat(u"A1"_s));
    object.insert(u"passTypeIdentifier"_s, passTypeIdentifier);
    const QByteArray package = with(object, u"serialNumber"_s, serialNumber);
    const std::unique_ptr<Zentrin::Pass> pass(Zentrin::Pass::fromData(package));
    QVERIFY(pass);
    const auto passUpdater = updater();

    const auto checkRefused = [](bool refused, bool failed, UpdateResult::Failure failure, const QString &reason) {
        // Checked in both directions: a bad identifier has to be refused, and a good one must not
        // be.
        QCOMPARE(failure == UpdateResult::IdentifierRefused, refused);
        if (refused) {
            QVERIFY(failed);
            QVERIFY2(reason.contains(u"cannot be sent"_s), qPrintable(reason));
        }
    };
    const UpdateResult update = await(passUpdater->fetchUpdate(package));
    checkRefused(serialRefused, update.status() == UpdateResult::Failed, update.failure(), update.errorString());
    for (const auto &registration :
         { passUpdater->registerDevice(*pass, device, u"push"_s), passUpdater->unregisterDevice(*pass, device) }) {
        const ServiceResult answer = await(registration);
        checkRefused(serialRefused || deviceRefused, answer.status() == ServiceResult::Failed, answer.failure(),
                     answer.errorString());
    }
    // The list of updated passes is asked for by device and type alone, so a bad serial number
    // does not stop it.
    const ServiceResult list = await(passUpdater->fetchUpdatedSerialNumbers(*pass, device));
    checkRefused(typeRefused || deviceRefused, list.status() == ServiceResult::Failed, list.failure(),
                 list.errorString());

    // What was not refused reached the server, each identifier one segment of its own.
    const int sent
        = int(!serialRefused) + 2 * int(!serialRefused && !deviceRefused) + int(!typeRefused && !deviceRefused);
    QCOMPARE(m_server->requests().size(), sent);
    for (const ReceivedRequest &request : m_server->requests()) {
        const QList<QByteArray> segments = request.target.split('/');
        // The target starts with a slash, so the first piece of the split is empty and has to be
        // skipped; the rule would count it as a bad segment.
        for (const QByteArray &segment : segments.mid(1))
            QVERIFY2(!isDotSegment(QString::fromLatin1(segment)), request.target.constData());
    }
    if (sent == 0)
        QCOMPARE(m_server->connectionCount(), 0);

    // Without a token the pass takes no part: no service, whatever its identifiers.
    object.remove(u"authenticationToken"_s);
    const QByteArray tokenless = with(object, u"serialNumber"_s, serialNumber);
    const std::unique_ptr<Zentrin::Pass> withoutToken(Zentrin::Pass::fromData(tokenless));
    QCOMPARE(await(passUpdater->fetchUpdate(tokenless)).status(), UpdateResult::NoService);
    QCOMPARE(await(passUpdater->registerDevice(*withoutToken, device, u"push"_s)).status(), ServiceResult::NoService);
}

void tst_PassUpdater::updateMustVerify()
{
    const QJsonObject updated = passJson(serviceUrl(), gateAndSeat(u"C3"_s));
    // Both packages come from the same pass, so the signature is all that separates the refused
    // update from the accepted one.
    const QByteArray unsignedPackage = PackageBuilder::package(updated);
    const QByteArray signedPackage = this->signedPackage(updated);

    const auto passUpdater = updater();
    // Returns how many certificates were added. With the first anchor, verification becomes a
    // condition for every update of this updater.
    QCOMPARE(passUpdater->addTrustAnchors(m_authority.certificatePem()), 1);

    serve(200, unsignedPackage);
    // The old package is unsigned as well and is taken without complaint: the demand concerns what
    // the server sends.
    const UpdateResult refused = await(passUpdater->fetchUpdate(oldPackage()));
    QCOMPARE(refused.status(), UpdateResult::Failed);
    QCOMPARE(refused.failure(), UpdateResult::NotVerified);
    // The verdict comes along with the refusal, so a caller can tell an unsigned update from one
    // with a bad signature.
    QCOMPARE(refused.verification().verdict(), Zentrin::VerificationResult::Unsigned);
    QVERIFY(refused.errorString().startsWith(u"The update does not verify: "_s));
    QVERIFY(refused.newPackage().isEmpty());

    serve(200, signedPackage);
    const UpdateResult accepted = await(passUpdater->fetchUpdate(oldPackage()));
    QCOMPARE(accepted.status(), UpdateResult::Updated);
    QVERIFY(accepted.verification().isVerified());
    QCOMPARE(accepted.newPackage(), signedPackage);
    QCOMPARE(accepted.changes().size(), 1);
    QCOMPARE(accepted.changes().constFirst().message(), u"Gate changed to C3."_s);
}

void tst_PassUpdater::visibleChanges_data()
{
    // Members set in pass.json of each version, and the bytes of a picture when it has one.
    QTest::addColumn<QJsonObject>("oldMembers");
    QTest::addColumn<QJsonObject>("newMembers");
    QTest::addColumn<QByteArray>("oldLogo");
    QTest::addColumn<QByteArray>("newLogo");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("oldText");
    QTest::addColumn<QString>("newText");

    const auto barcode = [](const QString &message) {
        return QJsonObject { { u"barcodes"_s,
                               QJsonArray { QJsonObject { { u"format"_s, u"PKBarcodeFormatQR"_s },
                                                          { u"message"_s, message },
                                                          { u"messageEncoding"_s, u"iso-8859-1"_s } } } } };
    };
    // Supplies the texts that a pass has before a row replaces them, so the expected old values
    // follow PackageBuilder.
    const QJsonObject base = PackageBuilder::passObject("generic");
    // The change shows the format in front of the message, and the full address the new code leads
    // to.
    QTest::addRow("a new barcode message")
        << barcode(u"TICKET-0001"_s) << barcode(u"https://phish.example/claim"_s) << QByteArray() << QByteArray()
        << u"BarcodesChanged"_s << u"barcodes"_s << u"QR: TICKET-0001"_s << u"QR: https://phish.example/claim"_s;
    QTest::addRow("another organization")
        << QJsonObject() << QJsonObject { { u"organizationName"_s, u"Other Air"_s } } << QByteArray() << QByteArray()
        << u"TextChanged"_s << u"organizationName"_s << base.value(u"organizationName"_s).toString() << u"Other Air"_s;
    QTest::addRow("another description") << QJsonObject() << QJsonObject { { u"description"_s, u"Refund form"_s } }
                                         << QByteArray() << QByteArray() << u"TextChanged"_s << u"description"_s
                                         << base.value(u"description"_s).toString() << u"Refund form"_s;
    QTest::addRow("a logo text") << QJsonObject() << QJsonObject { { u"logoText"_s, u"Call +1 555 0100"_s } }
                                 << QByteArray() << QByteArray() << u"TextChanged"_s << u"logoText"_s << QString()
                                 << u"Call +1 555 0100"_s;
    QTest::addRow("a location") << QJsonObject()
                                << QJsonObject { { u"locations"_s,
                                                   QJsonArray { QJsonObject { { u"latitude"_s, 47.5 },
                                                                              { u"longitude"_s, 8.25 },
                                                                              { u"relevantText"_s, u"Desk 4"_s } } } } }
                                << QByteArray() << QByteArray() << u"LocationsChanged"_s << u"locations"_s << QString()
                                << u"47.5,8.25 Desk 4"_s;

    // Pictures are compared by their bytes, whatever their name or size says.
    const QByteArray logo("\x89PNG\r\n\x1a\n logo A", 16);
    const QByteArray otherLogo("\x89PNG\r\n\x1a\n logo B", 16);
    const auto sha256 = [](const QByteArray &bytes) {
        return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    };
    QTest::addRow("a picture with other bytes")
        << QJsonObject() << QJsonObject() << logo << otherLogo << u"PictureChanged"_s << u"de.lproj/logo.png"_s
        << sha256(logo) << sha256(otherLogo);
    // An empty array stands for a pass without the picture; the old text is then empty instead of
    // the digest of nothing.
    QTest::addRow("a picture added") << QJsonObject() << QJsonObject() << QByteArray() << logo << u"PictureChanged"_s
                                     << u"de.lproj/logo.png"_s << QString() << sha256(logo);
}

// Every part a person sees or the device acts on is a change of its own.
void tst_PassUpdater::visibleChanges()
{
    QFETCH(QJsonObject, oldMembers);
    QFETCH(QJsonObject, newMembers);
    QFETCH(QByteArray, oldLogo);
    QFETCH(QByteArray, newLogo);
    QFETCH(QString, kind);
    QFETCH(QString, key);
    QFETCH(QString, oldText);
    QFETCH(QString, newText);

    const auto package = [this](const QJsonObject &members, const QByteArray &logo) {
        QJsonObject object = passJson(serviceUrl(), gateAndSeat(u"A1"_s));
        // The row's members are put in last, so they replace those of the common pass, such as its
        // description.
        for (auto member = members.begin(); member != members.end(); ++member)
            object.insert(member.key(), member.value());
        PackageBuilder builder;
        builder.addFile(u"pass.json"_s, QJsonDocument(object).toJson(QJsonDocument::Compact));
        if (!logo.isEmpty())
            builder.addFile(u"de.lproj/logo.png"_s, logo);
        return builder.build();
    };
    serve(200, package(newMembers, newLogo));
    const auto passUpdater = updater();
    const UpdateResult result = await(passUpdater->fetchUpdate(package(oldMembers, oldLogo)));
    QCOMPARE(result.status(), UpdateResult::Updated);
    const QList<PassChange> changes = result.changes();
    // Gate, seat and all other members are the same in both versions, so exactly one change may be
    // reported: the one the row made.
    QCOMPARE(changes.size(), 1);
    const PassChange change = changes.constFirst();
    QCOMPARE(QString::fromLatin1(QMetaEnum::fromType<PassChange::Kind>().valueToKey(change.kind())), kind);
    QCOMPARE(change.key(), key);
    QCOMPARE(change.oldText(), oldText);
    QCOMPARE(change.newText(), newText);
}

void tst_PassUpdater::serviceMoves_data()
{
    // The host and the path are kept apart because the port has to go between them, and it is
    // known only in the test.
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("signedUpdate");
    QTest::addColumn<bool>("moveAllowed");
    QTest::addColumn<int>("failure");
    QTest::addColumn<int>("serviceMove");

    // "localhost" names the same server, but another origin: the token would go to it.
    QTest::addRow("another host, unsigned: refused")
        << u"localhost"_s << u"/passes/"_s << false << false << int(UpdateResult::ServiceMoveRefused)
        << int(UpdateResult::ServiceKept);
    QTest::addRow("another host, allowed by the caller")
        << u"localhost"_s << u"/passes/"_s << false << true << int(UpdateResult::NoFailure)
        << int(UpdateResult::ServiceMoveAllowed);
    // The move is not allowed by the caller in this row; the signature alone lets it through, and
    // the result says which of the two it was.
    QTest::addRow("another host, verified against the trust anchors")
        << u"localhost"_s << u"/passes/"_s << true << false << int(UpdateResult::NoFailure)
        << int(UpdateResult::ServiceMoveVerified);
    // Scheme, host and port stay the same, so the token goes where it went before. The address is
    // still reported as a change.
    QTest::addRow("another path on the same origin") << u"127.0.0.1"_s << u"/v2/passes/"_s << false << false
                                                     << int(UpdateResult::NoFailure) << int(UpdateResult::ServiceKept);
}

void tst_PassUpdater::serviceMoves()
{
    QFETCH(QString, host);
    QFETCH(QString, path);
    QFETCH(bool, signedUpdate);
    QFETCH(bool, moveAllowed);
    QFETCH(int, failure);
    QFETCH(int, serviceMove);

    const QUrl movedService = m_server->url(path, host);
    // The gate stays at A1, so only the service and the barcode added below can appear among the
    // changes.
    QJsonObject updated = passJson(movedService, gateAndSeat(u"A1"_s));
    updated.insert(u"barcodes"_s,
                   QJsonArray { QJsonObject { { u"format"_s, u"PKBarcodeFormatQR"_s },
                                              { u"message"_s, u"https://phish.example/"_s },
                                              { u"messageEncoding"_s, u"iso-8859-1"_s } } });
    const QByteArray newPackage = signedUpdate ? signedPackage(updated) : PackageBuilder::package(updated);
    serve(200, newPackage);
    const auto passUpdater = updater();
    if (signedUpdate)
        QCOMPARE(passUpdater->addTrustAnchors(m_authority.certificatePem()), 1);
    // The default has to be the strict one; a caller must ask for the other.
    QVERIFY(!passUpdater->isServiceMoveAllowed());
    passUpdater->setServiceMoveAllowed(moveAllowed);
    const UpdateResult result = await(passUpdater->fetchUpdate(oldPackage()));

    QCOMPARE(int(result.failure()), failure);
    QCOMPARE(int(result.serviceMove()), serviceMove);
    if (failure != UpdateResult::NoFailure) {
        QCOMPARE(result.status(), UpdateResult::Failed);
        QVERIFY(result.newPackage().isEmpty());
        // The message has to name the new host, since a person needs it to decide whether to allow
        // the move.
        QVERIFY2(result.errorString().contains(movedService.host()), qPrintable(result.errorString()));
        return;
    }
    QCOMPARE(result.status(), UpdateResult::Updated);
    QCOMPARE(result.newPackage(), newPackage);
    QStringList keys;
    QString newService;
    for (const PassChange &change : result.changes()) {
        keys.append(change.key());
        if (change.kind() == PassChange::WebServiceChanged)
            newService = change.newText();
    }
    // An accepted move must not crowd out the other changes: the new barcode has to be reported
    // along with it.
    QVERIFY2(keys.contains(u"barcodes"_s), qPrintable(keys.join(u' ')));
    QCOMPARE(newService, QString::fromUtf8(movedService.toEncoded()));
}

// A time far ahead would stay on the file and be sent back with every request.
void tst_PassUpdater::lastModifiedFarAhead()
{
    serve(200, PackageBuilder::package(passJson(serviceUrl(), gateAndSeat(u"B7"_s))),
          { { "Last-Modified", "Fri, 31 Dec 9999 23:59:59 GMT" } });
    const auto passUpdater = updater();
    const UpdateResult updated = await(passUpdater->fetchUpdate(oldPackage()));
    QCOMPARE(updated.status(), UpdateResult::Updated);
    // The update itself is accepted and only its time is dropped, so the next request will ask
    // without a condition.
    QVERIFY(!updated.lastModified().isValid());

    // A minute short of the limit of one day. Adding 120 seconds gives a minute beyond it, so both
    // sides of the limit are tried, with a minute for a slow machine in between.
    const QDateTime tomorrow = QDateTime::currentDateTimeUtc().addDays(1).addSecs(-60);
    serve(304);
    for (const QDateTime &time : { QDateTime(QDate(9999, 12, 31), QTime(23, 59), Qt::UTC), tomorrow.addSecs(120) }) {
        const UpdateResult result = await(passUpdater->fetchUpdate(oldPackage(), time));
        QCOMPARE(result.status(), UpdateResult::NotModified);
        QVERIFY(!result.lastModified().isValid());
        // A time that is not believed is not sent either, even though the caller passed it in.
        QVERIFY(m_server->requests().constLast().headerValues("If-Modified-Since").isEmpty());
    }
    // Up to a day ahead is a clock that is off, and kept.
    const UpdateResult skewed = await(passUpdater->fetchUpdate(oldPackage(), tomorrow));
    QCOMPARE(skewed.lastModified(), tomorrow);
    QCOMPARE(m_server->requests().constLast().headerValues("If-Modified-Since").size(), 1);
}

void tst_PassUpdater::registration_data()
{
    QTest::addColumn<bool>("registering");
    QTest::addColumn<int>("httpStatus");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("alreadyRegistered");

    // Both 201 and 200 are a success when registering, and only the status tells whether the
    // device was known before. For a removal, 200 does not set that flag.
    QTest::addRow("register: 201 registered") << true << 201 << int(ServiceResult::Succeeded) << false;
    QTest::addRow("register: 200 already registered") << true << 200 << int(ServiceResult::Succeeded) << true;
    QTest::addRow("register: 401") << true << 401 << int(ServiceResult::Unauthorized) << false;
    QTest::addRow("register: 500") << true << 500 << int(ServiceResult::Failed) << false;
    QTest::addRow("unregister: 200") << false << 200 << int(ServiceResult::Succeeded) << false;
    QTest::addRow("unregister: 401") << false << 401 << int(ServiceResult::Unauthorized) << false;
}

void tst_PassUpdater::registration()
{
    QFETCH(bool, registering);
    QFETCH(int, httpStatus);
    QFETCH(int, status);
    QFETCH(bool, alreadyRegistered);

    serve(httpStatus);
    const std::unique_ptr<Zentrin::Pass> pass(
        Zentrin::Pass::fromData(with(passJson(serviceUrl(), gateAndSeat(u"A1"_s)), u"serialNumber"_s, u"A/1"_s)));
    const auto passUpdater = updater();
    const QString device = u"device 7/x"_s;
    const ServiceResult result = await(registering ? passUpdater->registerDevice(*pass, device, u"push-token"_s)
                                                   : passUpdater->unregisterDevice(*pass, device));

    QCOMPARE(int(result.status()), status);
    QCOMPARE(result.httpStatusCode(), httpStatus);
    QCOMPARE(result.wasAlreadyRegistered(), alreadyRegistered);
    // A refused token is a status of its own and not a failure, so only the row with 500 has a
    // failure here.
    QCOMPARE(result.failure(), status == ServiceResult::Failed ? UpdateResult::ServerError : UpdateResult::NoFailure);
    QCOMPARE(m_server->requests().size(), 1);
    const ReceivedRequest request = m_server->requests().constFirst();
    QCOMPARE(request.method, registering ? QByteArray("POST") : QByteArray("DELETE"));
    QCOMPARE(request.target, QByteArray("/passes/v1/devices/device%207%2Fx/registrations/pass.example.test/A%2F1"));
    QCOMPARE(request.headerValues("Authorization"), QList<QByteArray> { authorization });
    if (registering) {
        QCOMPARE(request.headerValues("Content-Type"), QList<QByteArray> { "application/json" });
        QCOMPARE(QJsonDocument::fromJson(request.body).object(), QJsonObject({ { u"pushToken"_s, u"push-token"_s } }));
    } else {
        QVERIFY(request.body.isEmpty());
    }
}

void tst_PassUpdater::serialNumbers_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("httpStatus");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("serialNumbers");
    QTest::addColumn<QString>("lastUpdated");
    QTest::addColumn<QByteArray>("target");

    const QByteArray path = "/passes/v1/devices/device-1/registrations/pass.example.test";
    // Unencoded, the ampersand would end the parameter, and the server would read only the part
    // before it as the tag.
    QTest::addRow("200 with a list since a tag")
        << u"13519&81923"_s << 200 << QByteArray(R"({"serialNumbers":["0001","0003"],"lastUpdated":"1351981999"})")
        << int(ServiceResult::Succeeded) << QStringList { u"0001"_s, u"0003"_s } << u"1351981999"_s
        << path + "?passesUpdatedSince=13519%2681923";
    // A tag sent as a number is turned into text with all its digits, so that it can be sent back
    // unchanged. Without a tag the address has no query at all.
    QTest::addRow("200 without a tag, the tag a number")
        << QString() << 200 << QByteArray(R"({"serialNumbers":[],"lastUpdated":1351981999})")
        << int(ServiceResult::Succeeded) << QStringList() << u"1351981999"_s << path;
    // A 204 has no body and thus no new tag. Returning the old one lets the caller store the
    // result either way.
    QTest::addRow("204: none updated, the tag kept") << u"77"_s << 204 << QByteArray() << int(ServiceResult::Succeeded)
                                                     << QStringList() << u"77"_s << path + "?passesUpdatedSince=77";
    // Serial numbers are texts; a list of numbers is refused as a whole, and no tag is handed out
    // that would skip the passes it was about.
    QTest::addRow("200 with a body that is not the list")
        << u"77"_s << 200 << QByteArray(R"({"serialNumbers":[1,2]})") << int(ServiceResult::Failed) << QStringList()
        << QString() << path + "?passesUpdatedSince=77";
}

void tst_PassUpdater::serialNumbers()
{
    QFETCH(QString, tag);
    QFETCH(int, httpStatus);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QStringList, serialNumbers);
    QFETCH(QString, lastUpdated);
    QFETCH(QByteArray, target);

    serve(httpStatus, body, { { "Content-Type", "application/json" } });
    const std::unique_ptr<Zentrin::Pass> pass(Zentrin::Pass::fromData(oldPackage()));
    const auto passUpdater = updater();
    const ServiceResult result = await(passUpdater->fetchUpdatedSerialNumbers(*pass, u"device-1"_s, tag));

    QCOMPARE(int(result.status()), status);
    QCOMPARE(result.failure(),
             status == ServiceResult::Failed ? UpdateResult::UnreadableResponse : UpdateResult::NoFailure);
    QCOMPARE(result.serialNumbers(), serialNumbers);
    QCOMPARE(result.lastUpdated(), lastUpdated);
    QCOMPARE(m_server->requests().size(), 1);
    QCOMPARE(m_server->requests().constFirst().method, QByteArray("GET"));
    QCOMPARE(m_server->requests().constFirst().target, target);
    // This request names only the device and the type, and the token of the pass used to build it
    // stays out.
    QVERIFY(m_server->requests().constFirst().headerValues("Authorization").isEmpty());
}

void tst_PassUpdater::logMessages()
{
    serve(200);
    const auto passUpdater = updater();
    const QStringList messages { u"The pass at /v1/passes could not be read"_s, u"second"_s };
    // Takes an address instead of a pass, so there is no token it could send.
    const ServiceResult result = await(passUpdater->sendLogMessages(serviceUrl(), messages));

    QCOMPARE(result.status(), ServiceResult::Succeeded);
    QCOMPARE(m_server->requests().size(), 1);
    const ReceivedRequest request = m_server->requests().constFirst();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.target, QByteArray("/passes/v1/log"));
    QVERIFY(request.headerValues("Authorization").isEmpty());
    QCOMPARE(QJsonDocument::fromJson(request.body).object(),
             QJsonObject({ { u"logs"_s, QJsonArray::fromStringList(messages) } }));
}

void tst_PassUpdater::cancelAndDestroyEndExchanges()
{
    // Records the requests and never answers, so that only cancelling or destroying can end an
    // exchange before the timeout.
    m_server->setHandler([](const ReceivedRequest &, QTcpSocket *) {});
    auto passUpdater = updater();
    QFuture<UpdateResult> cancelled = passUpdater->fetchUpdate(oldPackage());
    // Waits until the request has arrived, so that the cancellation hits an exchange in progress
    // and not one still to be started.
    QTRY_COMPARE_WITH_TIMEOUT(m_server->requests().size(), 1, 30000);
    cancelled.cancel();
    QTRY_VERIFY_WITH_TIMEOUT(cancelled.isFinished(), 30000);
    QVERIFY(cancelled.isCanceled());
    // A cancelled future has no result to take; the caller has to check for that before reading
    // one.
    QCOMPARE(cancelled.resultCount(), 0);

    QFuture<UpdateResult> orphaned = passUpdater->fetchUpdate(oldPackage());
    QTRY_COMPARE_WITH_TIMEOUT(m_server->requests().size(), 2, 30000);
    passUpdater.reset();
    // Checked without turning the event loop: the destructor itself has to finish the futures, or
    // code waiting for one would wait forever.
    QVERIFY(orphaned.isFinished());
    QVERIFY(orphaned.isCanceled());
}

QTEST_GUILESS_MAIN(tst_PassUpdater)
#include "tst_passupdater.moc"
