#ifndef ZENTRIN_TESTS_FUTUREWAIT_H
#define ZENTRIN_TESTS_FUTUREWAIT_H

#include <QEventLoop>
#include <QFuture>
#include <QFutureWatcher>
#include <QTimer>

// The future's result once it has finished, turning this thread's event loop meanwhile
// (so that a server of the test answers); a default result when it had none.
template<typename Result>
Result await(const QFuture<Result> &future)
{
    QFutureWatcher<Result> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    // Far beyond any timeout the tests set: only a hang gets here.
    QTimer::singleShot(90000, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    if (!future.isFinished())
        loop.exec();
    return future.isFinished() && future.resultCount() > 0 ? future.result() : Result();
}

#endif
