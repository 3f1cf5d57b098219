/*
 * Holds the updater's settings and the two ways its futures are completed: run() finishes one when
 * an exchange ends, answerLater() from the event loop.
 */
#ifndef ZENTRIN_PASSUPDATER_P_H
#define ZENTRIN_PASSUPDATER_P_H

#include "connectionpool_p.h"
#include "exchange_p.h"

#include <zentrin/passupdater.h>
#include <zentrin/passverifier.h>

#include <QFutureWatcher>
#include <QPromise>

#include <memory>
#include <optional>

namespace Zentrin {

class PassUpdaterPrivate
{
public:
    // Starts an exchange whose outcome interpret turns into the future's result.
    template<typename Result>
    QFuture<Result> run(ExchangeRequest request, std::function<Result(const ExchangeOutcome &)> interpret);
    // A future that gets result once control returns to the event loop.
    template<typename Result>
    QFuture<Result> answerLater(const Result &result);

    PassUpdater *q = nullptr;
    ConnectionPool connections;
    // Its connections pointer refers to the pool above, as set in the PassUpdater constructor.
    ExchangeSettings settings;
    qint64 maximumPackageSize = PassUpdater::maximumPackageSize;
    bool serviceMoveAllowed = false;
    PassVerifier verifier;
    std::optional<QLocale> locale;
    QTimeZone zone;
};

template<typename Result>
QFuture<Result> PassUpdaterPrivate::run(ExchangeRequest request,
                                        std::function<Result(const ExchangeOutcome &)> interpret)
{
    // QPromise can only be moved, but std::function needs a copyable callable, hence the shared
    // pointer.
    auto promise = std::make_shared<QPromise<Result>>();
    promise->start();
    QFuture<Result> future = promise->future();
    auto *exchange = new Exchange(
        settings, std::move(request),
        [promise, interpret = std::move(interpret)](const ExchangeOutcome &outcome) {
            promise->addResult(interpret(outcome));
            promise->finish();
        },
        q);
    // As a child of the exchange, the watcher goes when the exchange does.
    auto *watcher = new QFutureWatcher<Result>(exchange);
    QObject::connect(watcher, &QFutureWatcherBase::canceled, exchange, &Exchange::cancel);
    // Connected first, so that a cancellation is not missed.
    watcher->setFuture(future);
    exchange->start();
    return future;
}

template<typename Result>
QFuture<Result> PassUpdaterPrivate::answerLater(const Result &result)
{
    auto promise = std::make_shared<QPromise<Result>>();
    promise->start();
    QFuture<Result> future = promise->future();
    // If q is destroyed before the call is delivered, the lambda is dropped and the unfinished
    // promise cancels its future.
    QMetaObject::invokeMethod(
        q,
        [promise, result] {
            promise->addResult(result);
            promise->finish();
        },
        Qt::QueuedConnection);
    return future;
}

} // namespace Zentrin

#endif
