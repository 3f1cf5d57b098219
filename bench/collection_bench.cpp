// A folder of 1000 typical passes, and one of 1000 that each carry a 300 KB photo, as
// pass files and as bundles of 100: listed by PassCollection beside the library loading
// the same files one by one, the time to the first rows, and the heap each holds.
#include <zentrin/pass.h>
#include <zentrin/passcollection.h>
#include <zentrin/passes.h>

#include "fixtures.h"
#include "rawzip.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <memory>
#include <vector>

using namespace Zentrin;

namespace {

constexpr int folderSize = 1000;

// The collection delivers its passes through the event loop of its thread. Its
// thread's allocations must count in mallinfo2(), which reads the main arena alone:
// one arena for every thread.
void ensureApplication()
{
    static int argc = 1;
    static char name[] = "zentrin_bench";
    static char *argv[] = { name, nullptr };
    if (!QCoreApplication::instance()) {
        mallopt(M_ARENA_MAX, 1);
        new QCoreApplication(argc, argv);
    }
}

// The folders, by benchmark argument.
enum Folder { PassFiles, PassFilesWithPhotos, Bundles, BundlesWithPhotos, DeflatedBundlesWithPhotos };
constexpr int bundleSize = 100;

// The folder's 1000 passes, with a 300 KB photo each or without, as files of their own
// or as bundles of 100 entries stored or deflated.
QString writeFolder(QTemporaryDir &dir, Folder folder)
{
    const bool photos = folder != PassFiles && folder != Bundles;
    const bool bundles = folder >= Bundles;
    RawZip bundle;
    for (int i = 0; i < folderSize; ++i) {
        const QString serial = QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
        const QByteArray bytes = photos ? Fixtures::typicalPassWithPhoto(serial) : Fixtures::typicalPass(serial);
        QByteArray fileBytes = bytes;
        QString fileName = serial + QStringLiteral(".pkpass");
        if (bundles) {
            const QByteArray entry = serial.toUtf8() + ".pkpass";
            bundle.add(folder == DeflatedBundlesWithPhotos ? RawZip::deflated(entry, bytes)
                                                           : RawZip::stored(entry, bytes));
            if ((i + 1) % bundleSize != 0)
                continue;
            fileBytes = bundle.build();
            fileName = serial + QStringLiteral(".pkpasses");
            bundle = RawZip();
        }
        QFile file(dir.filePath(fileName));
        if (!file.open(QIODevice::WriteOnly) || file.write(fileBytes) != fileBytes.size())
            return {};
    }
    return dir.path();
}

const QString &passFolder(qint64 folder = PassFiles)
{
    static QTemporaryDir dirs[5];
    static QString paths[5];
    if (paths[folder].isEmpty())
        paths[folder] = writeFolder(dirs[folder], Folder(folder));
    return paths[folder];
}

size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Runs the event loop until the collection holds `rows` passes, or has listed the
// folder when rows is 0.
void waitFor(PassCollection &collection, int rows)
{
    while (rows > 0 ? collection.count() < rows : collection.isLoading())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

using LoadedFiles = std::vector<std::pair<QByteArray, std::unique_ptr<Pass>>>;

// What an application does without the collection: read each file, load its pass, or
// each pass of a bundle from its entry's bytes.
LoadedFiles loadOneByOne(const QString &folder)
{
    LoadedFiles loaded;
    const QStringList names
        = QDir(folder).entryList({ QStringLiteral("*.pkpass"), QStringLiteral("*.pkpasses") }, QDir::Files, QDir::Name);
    for (const QString &name : names) {
        QFile file(folder + QLatin1Char('/') + name);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QByteArray bytes = file.readAll();
        if (!name.endsWith(QLatin1String(".pkpasses"))) {
            std::unique_ptr<Pass> pass(Pass::fromData(bytes));
            loaded.emplace_back(std::move(bytes), std::move(pass));
            continue;
        }
        const std::unique_ptr<Passes> bundle(Passes::fromData(bytes));
        for (const QString &entry : bundle ? bundle->entries() : QStringList()) {
            QByteArray entryBytes = bundle->passData(entry);
            std::unique_ptr<Pass> pass(Pass::fromData(entryBytes));
            loaded.emplace_back(std::move(entryBytes), std::move(pass));
        }
    }
    return loaded;
}

// Times what `measure` does in each iteration, and not the teardown of what it made:
// freeing a thousand passes leaves a heap that the next large allocation consolidates,
// which malloc_trim does here, untimed, instead of the next measurement.
template<typename Measure>
void timeEach(benchmark::State &state, Measure measure)
{
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        {
            auto made = measure(timer, state);
            benchmark::DoNotOptimize(made.get());
        }
        malloc_trim(0);
    }
}

// The argument is the folder, a value of Folder.
void BM_FolderLoadOneByOne(benchmark::State &state)
{
    ensureApplication();
    timeEach(state, [](QElapsedTimer &timer, benchmark::State &state) {
        auto loaded = std::make_unique<LoadedFiles>(loadOneByOne(passFolder(state.range(0))));
        state.SetIterationTime(double(timer.nsecsElapsed()) * 1e-9);
        return loaded;
    });
}
BENCHMARK(BM_FolderLoadOneByOne)
    ->DenseRange(PassFiles, DeflatedBundlesWithPhotos)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

void BM_FolderCollectionList(benchmark::State &state)
{
    ensureApplication();
    timeEach(state, [](QElapsedTimer &timer, benchmark::State &state) {
        auto collection = std::make_unique<PassCollection>();
        collection->setFolder(passFolder(state.range(0)));
        waitFor(*collection, 0);
        state.SetIterationTime(double(timer.nsecsElapsed()) * 1e-9);
        state.counters["passes"] = collection->count();
        return collection;
    });
}
BENCHMARK(BM_FolderCollectionList)
    ->DenseRange(PassFiles, DeflatedBundlesWithPhotos)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// From setting the folder until 20 passes are there; the rest is read untimed.
void BM_FolderCollectionFirst20(benchmark::State &state)
{
    ensureApplication();
    timeEach(state, [](QElapsedTimer &timer, benchmark::State &state) {
        auto collection = std::make_unique<PassCollection>();
        collection->setFolder(passFolder(state.range(0)));
        waitFor(*collection, 20);
        state.SetIterationTime(double(timer.nsecsElapsed()) * 1e-9);
        waitFor(*collection, 0);
        return collection;
    });
}
BENCHMARK(BM_FolderCollectionFirst20)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime();

// Heap held by the listed collection and by the passes loaded one by one, package bytes
// included in both.
template<typename Hold>
void heapOfFolder(benchmark::State &state, Hold hold)
{
    ensureApplication();
    const QString folder = passFolder(state.range(0));
    hold(folder); // first-use allocations of Qt and the library
    double held = 0;
    for (auto _ : state) {
        malloc_trim(0);
        const size_t before = heapInUse();
        const auto holder = hold(folder);
        held = double(heapInUse() - before);
        benchmark::DoNotOptimize(holder.get());
    }
    state.counters["heap_bytes"] = held;
}

void BM_FolderHeapCollection(benchmark::State &state)
{
    heapOfFolder(state, [](const QString &folder) {
        auto collection = std::make_unique<PassCollection>();
        collection->setFolder(folder);
        waitFor(*collection, 0);
        return collection;
    });
}
BENCHMARK(BM_FolderHeapCollection)->DenseRange(PassFiles, DeflatedBundlesWithPhotos)->Iterations(1);

void BM_FolderHeapOneByOne(benchmark::State &state)
{
    heapOfFolder(state, [](const QString &folder) { return std::make_unique<LoadedFiles>(loadOneByOne(folder)); });
}
BENCHMARK(BM_FolderHeapOneByOne)->DenseRange(PassFiles, DeflatedBundlesWithPhotos)->Iterations(1);

} // namespace
