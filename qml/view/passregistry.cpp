/*
 * Keeps one process-wide map from tokens to passes and one back, both behind a single mutex
 * because lookups come from several threads. A pass enters both maps when its token is first asked
 * for and leaves both when it is destroyed.
 */
#include "passregistry.h"

#include <zentrin/pass.h>

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

namespace {

struct Entry
{
    Zentrin::Pass *pass;
    // The pass's thread at the time its token was made; lookups compare against this record and
    // never touch the pass.
    QThread *thread;
};

struct Registry
{
    QMutex mutex;
    QHash<QString, Entry> byToken;
    QHash<const Zentrin::Pass *, QString> byPass;
    quint64 lastToken = 0;
};

Registry &registry()
{
    // Built on first use; C++ makes that initialisation thread-safe.
    static Registry instance;
    return instance;
}

} // namespace

QString PassRegistry::tokenFor(Zentrin::Pass *pass)
{
    if (!pass)
        return {};
    Registry &r = registry();
    QMutexLocker locker(&r.mutex);
    const auto known = r.byPass.constFind(pass);
    if (known != r.byPass.cend())
        return *known;

    // A counter, not the address: a later pass at the same address gets a new token,
    // and URLs cached for the old one find nothing.
    const QString token = QString::number(++r.lastToken);
    r.byToken.insert(token, Entry { pass, pass->thread() });
    r.byPass.insert(pass, token);
    // Without a context object the lambda runs directly in the destroying thread. The pass is
    // already partly destroyed then, so the pointer serves only as a key.
    QObject::connect(pass, &QObject::destroyed, [pass] {
        Registry &r = registry();
        QMutexLocker locker(&r.mutex);
        r.byToken.remove(r.byPass.take(pass));
    });
    return token;
}

QThread *PassRegistry::threadOf(const QString &token)
{
    Registry &r = registry();
    QMutexLocker locker(&r.mutex);
    const auto entry = r.byToken.constFind(token);
    return entry == r.byToken.cend() ? nullptr : entry->thread;
}

Zentrin::Pass *PassRegistry::passOnThisThread(const QString &token)
{
    Registry &r = registry();
    QMutexLocker locker(&r.mutex);
    const auto entry = r.byToken.constFind(token);
    if (entry == r.byToken.cend() || entry->thread != QThread::currentThread())
        return nullptr;
    return entry->pass;
}
