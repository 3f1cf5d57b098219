/*
 * Asks a pass's web service for a newer version, reports the outcome and, if wanted, replaces the
 * pass file. The options are registered with addOptions() before parsing; fromCommandLine() then
 * creates the check only when it is asked for, and loads certificates into m_updater, which the
 * later fetches share. For a pass, writeResult() starts the fetch, blocks in await() until it
 * ends, and writes the result as the "update" object. Its return value tells whether the check,
 * including any replacement of the file, went through.
 */
#include "updatecheck.h"

#include "certificatefiles.h"
#include "resultvalues.h"
#include "wording.h"

#include <zentrin/atomicfile.h>
#include <zentrin/pass.h>
#include <zentrin/regularfile.h>

#include <QEventLoop>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QJsonObject>
#include <QSslCertificate>

using namespace Qt::StringLiterals;
using Zentrin::PassChange;
using Zentrin::UpdateResult;

namespace {

// Turns the asynchronous fetch into a blocking call. The local event loop keeps events of this
// thread running meanwhile, so the caller must expect other handlers to run before this returns.
UpdateResult await(const QFuture<UpdateResult> &future)
{
    QFutureWatcher<UpdateResult> watcher;
    QEventLoop loop;
    // Connected before setFuture(), so that a fetch which ends quickly cannot finish unnoticed and
    // leave the loop running.
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    if (!future.isFinished())
        loop.exec();
    // A cancelled future can finish without a result, and result() must not be called then; a
    // default UpdateResult stands in.
    return future.resultCount() > 0 ? future.result() : UpdateResult();
}

QString statusWords(const UpdateResult &result)
{
    switch (result.status()) {
    case UpdateResult::Updated:
        return wording("updated");
    case UpdateResult::NotModified:
        return wording("not modified");
    case UpdateResult::NoService:
        return wording("no web service");
    case UpdateResult::Unauthorized:
        return wording("not authorized");
    case UpdateResult::Gone:
        return wording("gone");
    // Failed shares the text after the switch, which also serves a value outside the enumeration.
    case UpdateResult::Failed:
        break;
    }
    return wording("failed");
}

// The texts in the environment's locale and zone, the display strings beside them.
QJsonObject changeReport(const PassChange &change)
{
    return {
        { u"kind"_s, enumKey(change.kind()) },
        { u"key"_s, change.key() },
        { u"label"_s, change.label() },
        { u"old"_s, change.oldText() },
        { u"new"_s, change.newText() },
        { u"message"_s, change.message() },
        { u"oldDisplayString"_s, change.oldDisplayString() },
        { u"newDisplayString"_s, change.newDisplayString() },
        { u"displayStringMessage"_s, change.displayStringMessage() },
    };
}

// "Gate: A1 → B7", then the change message on a line of its own.
SummaryLines changeLines(const PassChange &change)
{
    // A field without a label is listed under its key, so that the line is not nameless.
    const QString name = change.label().isEmpty() ? change.key() : change.label();
    QString text;
    switch (change.kind()) {
    case PassChange::FieldAdded:
        text = wording("added: %1").arg(change.newText());
        break;
    case PassChange::FieldRemoved:
        text = wording("removed (was %1)").arg(change.oldText());
        break;
    // The remaining kinds show both texts, old before new; an added field has just its new text
    // and a removed one its old.
    default:
        text = change.oldText() + u" \u2192 "_s + change.newText();
    }
    SummaryLines lines { { 2, name, text } };
    if (!change.message().isEmpty())
        lines.append({ 3, wording("message"), change.message() });
    return lines;
}

} // namespace

UpdateCheck::UpdateCheck()
    : m_updater(&m_manager)
{ }

UpdateCheckOptions UpdateCheck::addOptions(QCommandLineParser &parser)
{
    UpdateCheckOptions options {
        QCommandLineOption(u"check-update"_s,
                           u"Ask each pass's web service for its latest version and list what changed."_s),
        QCommandLineOption(u"apply"_s, u"With --check-update: replace each updated pass file (not bundles)."_s),
        QCommandLineOption(u"allow-http"_s, u"With --check-update: allow web services over plain http."_s),
        QCommandLineOption(u"tls-ca"_s, u"With --check-update: trust the PEM authorities in this file as well."_s,
                           u"file"_s),
        QCommandLineOption(u"allow-service-move"_s,
                           u"With --check-update: accept updates that move the web service to another scheme, host "
                           "or port without verifying against --anchors (the token then goes there)."_s),
    };
    parser.addOptions(
        { options.checkUpdate, options.apply, options.allowHttp, options.tlsAuthority, options.allowServiceMove });
    return options;
}

// True means the command line was acceptable, not that a check was made: without --check-update,
// `*check` is left as it was. After false it may already hold a partly set up check, so the caller
// has to go by the return value first.
bool UpdateCheck::fromCommandLine(const QCommandLineParser &parser, const UpdateCheckOptions &options,
                                  const QCommandLineOption &anchors, std::optional<UpdateCheck> *check, QString *error)
{
    if (!parser.isSet(options.checkUpdate)) {
        // These options do nothing on their own, so they are refused: --apply alone gives "--apply
        // needs --check-update". `anchors` is not in the list and is accepted without a check.
        for (const QCommandLineOption &option :
             { options.apply, options.allowHttp, options.tlsAuthority, options.allowServiceMove }) {
            if (parser.isSet(option)) {
                *error = u"--%1 needs --check-update"_s.arg(option.names().constFirst());
                return false;
            }
        }
        return true;
    }
    // Built inside the optional itself, so the address of m_manager that the constructor gives
    // m_updater is not that of a temporary.
    check->emplace();
    (*check)->setApplying(parser.isSet(options.apply));
    (*check)->setPlainHttpAllowed(parser.isSet(options.allowHttp));
    (*check)->setServiceMoveAllowed(parser.isSet(options.allowServiceMove));
    for (const QString &fileName : parser.values(options.tlsAuthority)) {
        if (!(*check)->addAuthorities(fileName, error))
            return false;
    }
    for (const QString &fileName : parser.values(anchors)) {
        if (!(*check)->addTrustAnchors(fileName, error))
            return false;
    }
    return true;
}

bool UpdateCheck::addAuthorities(const QString &fileName, QString *error)
{
    Zentrin::RegularFile file(fileName);
    // A file that does not open and one without a PEM certificate both end as an empty list, and
    // so get the same error.
    const QList<QSslCertificate> certificates
        = file.open(QIODevice::ReadOnly) ? QSslCertificate::fromDevice(&file, QSsl::Pem) : QList<QSslCertificate>();
    if (certificates.isEmpty()) {
        *error = noCertificatesReason(fileName);
        return false;
    }
    QSslConfiguration configuration = m_updater.sslConfiguration();
    // Appended to the authorities already configured, so the existing ones remain and several
    // --tls-ca files add up. The configuration is a local copy and takes effect once it is set
    // again below.
    configuration.setCaCertificates(configuration.caCertificates() + certificates);
    m_updater.setSslConfiguration(configuration);
    return true;
}

// These anchors go to the updater itself and leave the TLS configuration alone. A file that adds
// none is an error, so a mistyped name does not pass silently.
bool UpdateCheck::addTrustAnchors(const QString &fileName, QString *error)
{
    if (m_updater.addTrustAnchorsFromFile(fileName) > 0)
        return true;
    *error = noCertificatesReason(fileName);
    return false;
}

bool UpdateCheck::writeResult(const QString &fileName, bool inBundle, const Zentrin::Pass &pass, ReportWriter &writer)
{
    // Read before the fetch, and so before --apply can replace the file and change its time.
    const QDateTime fileTime = QFileInfo(fileName).lastModified();
    const UpdateResult result = await(m_updater.fetchUpdate(pass, fileTime));
    const UpdateResult::Status status = result.status();
    // An unchanged pass or one without a web service counts as completed. Unauthorized, Gone and
    // Failed do not, though they are still reported in full below.
    bool completed
        = status == UpdateResult::Updated || status == UpdateResult::NotModified || status == UpdateResult::NoService;

    writer.beginObject(u"update"_s);
    const QString error = result.errorString();
    // The error text joins the status on one summary line, as in "failed: " and the reason. The
    // next three members therefore pass no lines and show up in JSON alone.
    writer.member(
        u"status"_s, enumKey(status),
        { { 1, wording("Update"), error.isEmpty() ? statusWords(result) : statusWords(result) + u": "_s + error } });
    writer.member(u"failure"_s, enumKey(result.failure()), {});
    writer.member(u"error"_s, error, {});
    writer.member(u"httpStatus"_s, result.httpStatusCode(), {});
    const QJsonValue lastModified = timeValue(result.lastModified());
    // timeValue() gives a string or null, so isString() tells whether there was a valid time;
    // without one the summary omits the line and the JSON value is null.
    writer.member(u"lastModified"_s, lastModified,
                  lastModified.isString() ? SummaryLines { { 1, wording("Last modified"), lastModified.toString() } }
                                          : SummaryLines());
    const QJsonValue retryAfter = timeValue(result.retryAfter());
    writer.member(u"retryAfter"_s, retryAfter,
                  retryAfter.isString() ? SummaryLines { { 1, wording("Try again at"), retryAfter.toString() } }
                                        : SummaryLines());
    if (status == UpdateResult::Updated) {
        // The move is written to JSON whatever its value, while the summary mentions it just for
        // the two kinds tested here.
        const UpdateResult::ServiceMove move = result.serviceMove();
        SummaryLines moveLines;
        if (move == UpdateResult::ServiceMoveVerified)
            moveLines.append({ 1, wording("Service moved"), wording("verified against the trust anchors") });
        else if (move == UpdateResult::ServiceMoveAllowed)
            moveLines.append({ 1, wording("Service moved"), wording("allowed by --allow-service-move") });
        writer.member(u"serviceMove"_s, enumKey(move), moveLines);
        // The heading has an empty value, so it stands alone above the changes; with no changes
        // the second line, "Changes" with "none", is printed instead.
        writer.beginArray(u"changes"_s, { 1, wording("Changes"), {} }, { { 1, wording("Changes"), wording("none") } });
        const QList<PassChange> changes = result.changes();
        for (const PassChange &change : changes)
            writer.element(changeReport(change), changeLines(change));
        writer.endArray();
    }
    if (m_applying && status == UpdateResult::Updated) {
        QString applyError;
        QString note;
        bool applied = false;
        // A pass inside a bundle has no file of its own to replace: `fileName` would be the
        // bundle, and writing the new package there would overwrite the other passes.
        if (inBundle) {
            note = wording("bundles are left as they are");
        } else {
            applied = Zentrin::writeFileAtomically(fileName, result.newPackage(), result.lastModified(), &applyError);
            note = applied ? wording("file replaced") : wording("not applied: %1").arg(applyError);
        }
        // A failed write turns the result false even though the fetch worked: true && (false ||
        // false). For a bundle `applied` is false too, but inBundle keeps the result true, since
        // leaving it alone is intended.
        completed = completed && (applied || inBundle);
        writer.member(u"applied"_s, applied, { { 1, wording("Applied"), note } });
        writer.member(u"applyNote"_s, note, {});
    }
    writer.endObject();
    return completed;
}
