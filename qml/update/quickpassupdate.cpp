/*
 * Looks for a newer version of a local pass file and can write it over that file. check() reads
 * the package, hands it to the updater and leaves the future to m_watcher; the outcome reaches
 * setResult(), which fills the m_result that the getters and apply() read. Failures found locally
 * take the same way through a queued call. The updater is made on demand, since it needs the QML
 * engine's network access manager.
 */
#include "quickpassupdate.h"

#include <zentrin/atomicfile.h>
#include <zentrin/regularfile.h>

#include <QFileInfo>
#include <QMetaEnum>
#include <QQmlEngine>

using Zentrin::PassChange;
using Zentrin::UpdateResult;

QuickPassUpdate::QuickPassUpdate(QObject *parent)
    : QObject(parent)
{
    // Connected before any future is set, so that no end of a check is missed.
    connect(&m_watcher, &QFutureWatcherBase::finished, this, [this] {
        // A cancelled future can finish without a result, and result() must not be called then.
        if (m_watcher.future().resultCount() > 0)
            setResult(m_watcher.result());
        Q_EMIT runningChanged();
    });
}

QuickPassUpdate::~QuickPassUpdate() = default;

QUrl QuickPassUpdate::source() const
{
    return m_source;
}

void QuickPassUpdate::setSource(const QUrl &source)
{
    if (source == m_source)
        return;
    m_source = source;
    Q_EMIT sourceChanged();
}

QDateTime QuickPassUpdate::lastModified() const
{
    return m_lastModified;
}

void QuickPassUpdate::setLastModified(const QDateTime &time)
{
    if (time == m_lastModified && time.isValid() == m_lastModified.isValid())
        return;
    m_lastModified = time;
    Q_EMIT lastModifiedChanged();
}

bool QuickPassUpdate::isPlainHttpAllowed() const
{
    return m_plainHttpAllowed;
}

void QuickPassUpdate::setPlainHttpAllowed(bool allowed)
{
    if (allowed == m_plainHttpAllowed)
        return;
    m_plainHttpAllowed = allowed;
    Q_EMIT plainHttpAllowedChanged();
}

int QuickPassUpdate::timeout() const
{
    return m_timeout;
}

void QuickPassUpdate::setTimeout(int milliseconds)
{
    if (milliseconds == m_timeout)
        return;
    // Only stored here; updater() passes it on whenever it is called, as it does the plain HTTP
    // setting.
    m_timeout = milliseconds;
    Q_EMIT timeoutChanged();
}

bool QuickPassUpdate::isRunning() const
{
    return m_watcher.isRunning();
}

// The statuses follow UpdateResult's, after NotChecked.
static_assert(int(QuickPassUpdate::Updated) == int(UpdateResult::Updated) + 1
              && int(QuickPassUpdate::Failed) == int(UpdateResult::Failed) + 1);

QuickPassUpdate::Status QuickPassUpdate::status() const
{
    // m_checked tells a stored outcome from the initial m_result. The shift by one makes room for
    // NotChecked: Updated is 0 there and 1 here, Failed 5 and 6.
    return m_checked ? Status(int(m_result.status()) + 1) : NotChecked;
}

QString QuickPassUpdate::errorString() const
{
    return m_error;
}

QVariantList QuickPassUpdate::changes() const
{
    QVariantList list;
    const QList<PassChange> changes = m_result.changes();
    for (const PassChange &change : changes) {
        list.append(QVariantMap {
            { QStringLiteral("kind"),
              QString::fromLatin1(QMetaEnum::fromType<PassChange::Kind>().valueToKey(change.kind())) },
            { QStringLiteral("key"), change.key() },
            { QStringLiteral("label"), change.label() },
            { QStringLiteral("oldText"), change.oldText() },
            { QStringLiteral("newText"), change.newText() },
            { QStringLiteral("message"), change.message() },
        });
    }
    return list;
}

Zentrin::Pass *QuickPassUpdate::updatedPass() const
{
    return m_result.newPass();
}

QDateTime QuickPassUpdate::serverLastModified() const
{
    return m_result.lastModified();
}

Zentrin::PassUpdater *QuickPassUpdate::updater()
{
    QQmlEngine *engine = qmlEngine(this);
    // An object that was not created by a QML engine has none, so callers must expect null.
    if (!engine)
        return nullptr;
    // An updater is bound to its manager, so another manager needs a new updater, which starts
    // without the certificates added earlier; they are added again from m_anchors.
    if (!m_updater || m_updater->networkAccessManager() != engine->networkAccessManager()) {
        m_updater = std::make_unique<Zentrin::PassUpdater>(engine->networkAccessManager());
        for (const QByteArray &pem : std::as_const(m_anchors))
            m_updater->addTrustAnchors(pem);
    }
    m_updater->setPlainHttpAllowed(m_plainHttpAllowed);
    m_updater->setTimeout(m_timeout);
    return m_updater.get();
}

void QuickPassUpdate::check()
{
    // Ends the earlier check first, so that its result cannot arrive as that of the new one.
    cancel();
    m_checkedSource = m_source;
    Zentrin::PassUpdater *passUpdater = updater();
    const QString fileName = m_source.toLocalFile();
    Zentrin::RegularFile file(fileName);
    // toLocalFile() is empty for a URL that is not a local file, so such a source ends here too.
    if (!passUpdater || fileName.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        failLater(QStringLiteral("The pass file cannot be read"));
        return;
    }
    const QDateTime since = m_lastModified.isValid() ? m_lastModified : QFileInfo(file).lastModified();
    // The bound of the updater's downloads serves for the file as well, also when it
    // grows while it is read.
    const QByteArray package = file.read(Zentrin::PassUpdater::maximumPackageSize + 1);
    // One byte more than the limit was asked for, which tells a file of exactly the limit,
    // accepted, from a longer one.
    if (package.size() > Zentrin::PassUpdater::maximumPackageSize) {
        failLater(QStringLiteral("The pass file is too large"));
        return;
    }
    // The watcher reports through the event loop, so even a future that has already finished is
    // handled after check() returns.
    m_watcher.setFuture(passUpdater->fetchUpdate(package, since));
    Q_EMIT runningChanged();
}

void QuickPassUpdate::cancel()
{
    if (!m_watcher.isRunning())
        return;
    m_watcher.future().cancel();
    // Lets go of the cancelled future, so that its end is no longer reported and isRunning() is
    // false at once, before the signal below.
    m_watcher.setFuture({});
    Q_EMIT runningChanged();
}

bool QuickPassUpdate::apply()
{
    if (m_result.status() != UpdateResult::Updated || m_source.toLocalFile().isEmpty()) {
        setError(QStringLiteral("There is no update to apply"));
        return false;
    }
    if (m_source != m_checkedSource) {
        setError(QStringLiteral("The update is for another file; check the source again"));
        return false;
    }
    QString error;
    const bool written
        = Zentrin::writeFileAtomically(m_source.toLocalFile(), m_result.newPackage(), m_result.lastModified(), &error);
    // The text starts empty, so a write that reports no error clears the message of an earlier
    // failure.
    setError(error);
    return written;
}

int QuickPassUpdate::addTrustAnchorsFromFile(const QUrl &file)
{
    Zentrin::RegularFile pemFile(file.toLocalFile());
    if (!pemFile.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray pem = pemFile.read(Zentrin::PassUpdater::maximumServiceResponseSize);
    Zentrin::PassUpdater *passUpdater = updater();
    const int added = passUpdater ? passUpdater->addTrustAnchors(pem) : 0;
    // Kept only after updater() has run: had it just made a new updater from m_anchors, this
    // file's certificates would otherwise be added twice. A file that added none is not kept.
    if (added > 0)
        m_anchors.append(pem);
    return added;
}

void QuickPassUpdate::setResult(const UpdateResult &result, const QString &localError)
{
    m_result = result;
    m_checked = true;
    // The pass belongs to the result, so the QML engine's garbage collector must not delete it.
    if (QObject *pass = m_result.newPass())
        QQmlEngine::setObjectOwnership(pass, QQmlEngine::CppOwnership);
    // Set before finished(), so that a handler of that signal reads the matching errorString. A
    // local reason takes precedence over the result's own text.
    setError(localError.isEmpty() ? m_result.errorString() : localError);
    Q_EMIT finished();
}

// The queued call has this object as its context, so Qt drops it if the object is destroyed first.
// The reason is captured by value because the caller's string is gone by then.
void QuickPassUpdate::failLater(const QString &reason)
{
    // Like every other outcome, from the event loop: finished() never comes from within check().
    QMetaObject::invokeMethod(
        this, [this, reason] { setResult(UpdateResult(), reason); }, Qt::QueuedConnection);
}

void QuickPassUpdate::setError(const QString &error)
{
    // Two checks that fail with the same text notify errorString once, while finished() still
    // comes for both.
    if (error == m_error)
        return;
    m_error = error;
    Q_EMIT errorStringChanged();
}
