// The library's operations beside the floor (the least work any reader does: libzip
// opens the archive and inflates "pass.json", QJsonDocument parses it), plus heap use
// and how a load grows with "pass.json" and with the number of archive members.
//   zentrin_bench [Google Benchmark options]
//   zentrin_bench --write-packages <directory>   writes the fixtures for bench/run.py
#include <zentrin/pass.h>
#include <zentrin/passes.h>

#include "fixtures.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <zip.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

using namespace Zentrin;

namespace {

// Fits an unsigned int but not a signed one, and lies far above the densities 1 to 3 that the
// fixtures ship.
constexpr unsigned int hugeRatio = 4000000000u;

using PassPointer = std::unique_ptr<Pass>;

// ---- the floor: libzip and QJsonDocument, nothing else

struct ZipDiscard
{
    // The archives are opened read-only, so there is nothing to write back: zip_discard() frees
    // the handle without trying to save. unique_ptr skips the call for a null handle.
    void operator()(zip_t *zip) const { zip_discard(zip); }
};
using ZipPointer = std::unique_ptr<zip_t, ZipDiscard>;

// Opens an archive on the caller's bytes, without a copy: the argument 0 tells libzip not to free
// them, so the array must outlive the returned handle. Returns null when the source or the archive
// cannot be opened.
ZipPointer openZip(const QByteArray &bytes)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    zip_t *zip = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    // zip_open_from_source() takes over the source only when it succeeds; after a failure it is
    // still ours to free.
    if (source && !zip)
        zip_source_free(source);
    zip_error_fini(&error);
    return ZipPointer(zip);
}

ZipPointer openZipFile(const QString &fileName)
{
    int error = 0;
    return ZipPointer(zip_open(QFile::encodeName(fileName).constData(), ZIP_RDONLY, &error));
}

// Finds the member by name, sizes the array from its uncompressed size and reads it in one call. A
// missing member, a failed open and a short read give an empty array, the same as an empty member.
QByteArray readMember(zip_t *zip, const char *name)
{
    const zip_int64_t index = zip_name_locate(zip, name, 0);
    zip_stat_t stat;
    if (index < 0 || zip_stat_index(zip, zip_uint64_t(index), 0, &stat) != 0)
        return {};
    // Uninitialized, because zip_fread() overwrites the bytes; the check at the end rejects the
    // array when it filled fewer.
    QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
    zip_file_t *file = zip_fopen_index(zip, zip_uint64_t(index), 0);
    if (!file)
        return {};
    const zip_int64_t got = zip_fread(file, bytes.data(), stat.size);
    zip_fclose(file);
    return got == zip_int64_t(stat.size) ? bytes : QByteArray();
}

QJsonObject floorLoad(zip_t *zip)
{
    return QJsonDocument::fromJson(readMember(zip, "pass.json")).object();
}

// ---- what an application does with a pass

void readFields(const Pass &pass)
{
    const QList<Field> fields = pass.fields();
    for (const Field &field : fields) {
        benchmark::DoNotOptimize(field.key());
        benchmark::DoNotOptimize(field.label());
        benchmark::DoNotOptimize(field.value());
    }
}

// Name of the entry at index 250 of 500, found once and kept. The library and floor benchmarks for
// a single entry both use it, so they extract the same member.
const QString &middleEntry()
{
    static const QString name = [] {
        std::unique_ptr<Passes> bundle(Passes::fromData(Fixtures::bundleOf500()));
        return bundle->entries().at(250);
    }();
    return name;
}

// ---- loading one pass

void BM_FromData(benchmark::State &state)
{
    const QByteArray &package = Fixtures::typicalPass();
    for (auto _ : state) {
        // The pass is destroyed at the end of the iteration, so the time covers loading and
        // freeing.
        PassPointer pass(Pass::fromData(package));
        benchmark::DoNotOptimize(pass.get());
    }
}
BENCHMARK(BM_FromData);

void BM_FloorFromData(benchmark::State &state)
{
    const QByteArray &package = Fixtures::typicalPass();
    for (auto _ : state) {
        ZipPointer zip = openZip(package);
        benchmark::DoNotOptimize(floorLoad(zip.get()));
    }
}
BENCHMARK(BM_FloorFromData);

void BM_FromFile(benchmark::State &state)
{
    // The first call writes the file, so it has to come before the loop.
    const QString fileName = Fixtures::typicalPassFile();
    for (auto _ : state) {
        PassPointer pass(Pass::fromFile(fileName));
        benchmark::DoNotOptimize(pass.get());
    }
}
BENCHMARK(BM_FromFile);

void BM_FloorFromFile(benchmark::State &state)
{
    const QString fileName = Fixtures::typicalPassFile();
    for (auto _ : state) {
        ZipPointer zip = openZipFile(fileName);
        benchmark::DoNotOptimize(floorLoad(zip.get()));
    }
}
BENCHMARK(BM_FloorFromFile);

// Open, parse, choose the catalog and build the fields with their texts: what bench/run.py
// has Python's zipfile and json do on the same package.
void BM_ReadFromData(benchmark::State &state)
{
    const QByteArray &package = Fixtures::typicalPass();
    for (auto _ : state) {
        PassPointer pass(Pass::fromData(package));
        readFields(*pass);
    }
}
BENCHMARK(BM_ReadFromData);

void BM_ReadFromFile(benchmark::State &state)
{
    const QString fileName = Fixtures::typicalPassFile();
    for (auto _ : state) {
        PassPointer pass(Pass::fromFile(fileName));
        readFields(*pass);
    }
}
BENCHMARK(BM_ReadFromFile);

// ---- accessors of a loaded pass

void BM_Fields(benchmark::State &state)
{
    const PassPointer pass(Pass::fromData(Fixtures::hundredFieldPass()));
    for (auto _ : state)
        benchmark::DoNotOptimize(pass->fields());
}
BENCHMARK(BM_Fields);

// The least work for fields() and field(key): the section arrays of the parsed object in the
// library's order, one object per field, until `visit` returns false.
template<typename Visit>
void visitFieldObjects(const QJsonObject &passObj, Visit visit)
{
    // The fixtures put their sections under "eventTicket", the one type looked up here. A missing
    // section reads as an empty array and is skipped.
    const QJsonObject typeObject = passObj.value(QLatin1String("eventTicket")).toObject();
    for (const char *section :
         { "auxiliaryFields", "backFields", "headerFields", "primaryFields", "secondaryFields" }) {
        const QJsonArray array = typeObject.value(QLatin1String(section)).toArray();
        for (const QJsonValue &value : array) {
            // Returning leaves both loops at once; a break would go on with the next section.
            if (!visit(value.toObject()))
                return;
        }
    }
}

void BM_FloorFields(benchmark::State &state)
{
    // The temporary archive lives until the end of this statement, long enough for floorLoad().
    // The parsed object keeps its own data, so the loop needs no archive.
    const QJsonObject passObj = floorLoad(openZip(Fixtures::hundredFieldPass()).get());
    for (auto _ : state) {
        visitFieldObjects(passObj, [](const QJsonObject &object) {
            benchmark::DoNotOptimize(object);
            return true;
        });
    }
}
BENCHMARK(BM_FloorFields);

void BM_FieldByKey(benchmark::State &state)
{
    const PassPointer pass(Pass::fromData(Fixtures::hundredFieldPass()));
    const QString key = QStringLiteral("secondaryFields19"); // the last in the order of fields()
    for (auto _ : state)
        benchmark::DoNotOptimize(pass->field(key));
}
BENCHMARK(BM_FieldByKey);

void BM_FloorFieldByKey(benchmark::State &state)
{
    const QJsonObject passObj = floorLoad(openZip(Fixtures::hundredFieldPass()).get());
    const QString key = QStringLiteral("secondaryFields19");
    for (auto _ : state) {
        QJsonObject found;
        // The key sits in the last section visited, at its last index, so the search passes 99
        // other objects before it stops.
        visitFieldObjects(passObj, [&](const QJsonObject &object) {
            if (object.value(QLatin1String("key")).toString() != key)
                return true;
            found = object;
            return false;
        });
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_FloorFieldByKey);

void BM_Barcodes(benchmark::State &state)
{
    const PassPointer pass(Pass::fromData(Fixtures::typicalPass()));
    for (auto _ : state)
        benchmark::DoNotOptimize(pass->barcodes());
}
BENCHMARK(BM_Barcodes);

// ---- images

void BM_ImageFirstCall(benchmark::State &state, unsigned int ratio)
{
    for (auto _ : state) {
        // A pass can answer its first strip() call just once, so each iteration loads a new one;
        // loading and destroying it stay outside the timed part.
        state.PauseTiming();
        PassPointer pass(Pass::fromData(Fixtures::typicalPass()));
        state.ResumeTiming();
        benchmark::DoNotOptimize(pass->strip(ratio));
        state.PauseTiming();
        pass.reset();
        // The timer must run again before the loop moves on to the next iteration.
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(BM_ImageFirstCall, ratio3, 3u);
BENCHMARK_CAPTURE(BM_ImageFirstCall, hugeRatio, hugeRatio);

void BM_FloorImage(benchmark::State &state)
{
    // Opened outside the loop, so the time covers finding, reading and decoding the 1125 by 369
    // picture, without opening the archive.
    const ZipPointer zip = openZip(Fixtures::typicalPass());
    for (auto _ : state)
        benchmark::DoNotOptimize(QImage::fromData(readMember(zip.get(), "strip@3x.png")));
}
BENCHMARK(BM_FloorImage);

void BM_ImageCached(benchmark::State &state, unsigned int ratio)
{
    const PassPointer pass(Pass::fromData(Fixtures::typicalPass()));
    // Makes the first call before timing starts, so the loop measures repeated calls with the same
    // ratio.
    pass->strip(ratio);
    for (auto _ : state)
        benchmark::DoNotOptimize(pass->strip(ratio));
}
BENCHMARK_CAPTURE(BM_ImageCached, ratio3, 3u);
BENCHMARK_CAPTURE(BM_ImageCached, hugeRatio, hugeRatio);

// ---- bundles of 500 passes

void BM_PassesFromData(benchmark::State &state)
{
    const QByteArray &bundleBytes = Fixtures::bundleOf500();
    for (auto _ : state) {
        std::unique_ptr<Passes> bundle(Passes::fromData(bundleBytes));
        benchmark::DoNotOptimize(bundle.get());
    }
}
BENCHMARK(BM_PassesFromData);

void BM_FloorPassesFromData(benchmark::State &state)
{
    const QByteArray &bundleBytes = Fixtures::bundleOf500();
    for (auto _ : state)
        benchmark::DoNotOptimize(openZip(bundleBytes));
}
BENCHMARK(BM_FloorPassesFromData);

void BM_PassesEntries(benchmark::State &state)
{
    const std::unique_ptr<Passes> bundle(Passes::fromData(Fixtures::bundleOf500()));
    for (auto _ : state)
        benchmark::DoNotOptimize(bundle->entries());
}
BENCHMARK(BM_PassesEntries);

void BM_FloorPassesEntries(benchmark::State &state)
{
    const ZipPointer zip = openZip(Fixtures::bundleOf500());
    for (auto _ : state) {
        const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
        QStringList names;
        names.reserve(count);
        for (zip_int64_t i = 0; i < count; ++i)
            names.append(QString::fromUtf8(zip_get_name(zip.get(), zip_uint64_t(i), 0)));
        benchmark::DoNotOptimize(names);
    }
}
BENCHMARK(BM_FloorPassesEntries);

void BM_PassesPassData(benchmark::State &state)
{
    const std::unique_ptr<Passes> bundle(Passes::fromData(Fixtures::bundleOf500()));
    const QString name = middleEntry();
    for (auto _ : state)
        benchmark::DoNotOptimize(bundle->passData(name));
}
BENCHMARK(BM_PassesPassData);

void BM_FloorPassesPassData(benchmark::State &state)
{
    const ZipPointer zip = openZip(Fixtures::bundleOf500());
    const QByteArray name = middleEntry().toUtf8();
    for (auto _ : state)
        benchmark::DoNotOptimize(readMember(zip.get(), name.constData()));
}
BENCHMARK(BM_FloorPassesPassData);

void BM_LoadAll500(benchmark::State &state, bool readEveryField)
{
    const QByteArray &bundleBytes = Fixtures::bundleOf500();
    for (auto _ : state) {
        std::unique_ptr<Passes> bundle(Passes::fromData(bundleBytes));
        // Keeps the 500 passes open together until the iteration ends, so the time includes
        // destroying them.
        std::vector<PassPointer> passes;
        for (const QString &name : bundle->entries()) {
            passes.emplace_back(Pass::fromData(bundle->passData(name)));
            if (readEveryField)
                readFields(*passes.back());
        }
        benchmark::DoNotOptimize(passes.data());
    }
}
// Both variants load the passes; the second also reads key, label and value of each field, so
// their difference is the cost of reading. Runs last at least two seconds, as one iteration
// handles 500 passes.
BENCHMARK_CAPTURE(BM_LoadAll500, passes, false)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(BM_LoadAll500, fields, true)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_FloorLoadAll500(benchmark::State &state)
{
    const QByteArray &bundleBytes = Fixtures::bundleOf500();
    for (auto _ : state) {
        const ZipPointer bundle = openZip(bundleBytes);
        const zip_int64_t count = zip_get_num_entries(bundle.get(), 0);
        // The order of these three matters. Each archive reads from the bytes in packages without
        // owning them, and locals are destroyed in reverse, so the archives close before their
        // bytes go. When the vector grows, the QByteArray objects move but their heap data stays
        // where it is, so pointers held by libzip remain valid.
        std::vector<QByteArray> packages;
        std::vector<ZipPointer> zips;
        std::vector<QJsonObject> objects;
        for (zip_int64_t i = 0; i < count; ++i) {
            packages.push_back(readMember(bundle.get(), zip_get_name(bundle.get(), zip_uint64_t(i), 0)));
            zips.push_back(openZip(packages.back()));
            objects.push_back(floorLoad(zips.back().get()));
        }
        benchmark::DoNotOptimize(objects.data());
    }
}
BENCHMARK(BM_FloorLoadAll500)->Unit(benchmark::kMillisecond)->MinTime(2);

// ---- growth with "pass.json" and with the archive

const QByteArray &jsonSizedPass(int bytes)
{
    // Google Benchmark may call a benchmark function several times to settle the iteration count;
    // the map keeps a package per size for those calls and for the floor. References into a
    // std::map stay valid when other sizes are added.
    static std::map<int, QByteArray> packages;
    QByteArray &package = packages[bytes];
    if (package.isEmpty())
        package = Fixtures::passWithJsonSize(bytes);
    return package;
}

const QByteArray &memberCountPass(int count)
{
    static std::map<int, QByteArray> packages;
    QByteArray &package = packages[count];
    if (package.isEmpty())
        package = Fixtures::passWithMembers(count);
    return package;
}

void BM_FromDataJsonSize(benchmark::State &state)
{
    const QByteArray &package = jsonSizedPass(int(state.range(0)));
    for (auto _ : state) {
        PassPointer pass(Pass::fromData(package));
        benchmark::DoNotOptimize(pass.get());
    }
    // Reports the real size, since passWithJsonSize() meets the requested one only roughly. Runs
    // after the loop and is not timed.
    state.counters["json_bytes"] = double(readMember(openZip(package).get(), "pass.json").size());
}
BENCHMARK(BM_FromDataJsonSize)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000);

void BM_FloorJsonSize(benchmark::State &state)
{
    const QByteArray &package = jsonSizedPass(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(floorLoad(openZip(package).get()));
}
BENCHMARK(BM_FloorJsonSize)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000);

void BM_FromDataMembers(benchmark::State &state)
{
    const QByteArray &package = memberCountPass(int(state.range(0)));
    for (auto _ : state) {
        PassPointer pass(Pass::fromData(package));
        benchmark::DoNotOptimize(pass.get());
    }
}
BENCHMARK(BM_FromDataMembers)->Arg(10)->Arg(1000)->Arg(100000);

void BM_FloorMembers(benchmark::State &state)
{
    // "pass.json" is the same for each count, so growth here comes from the number of members the
    // archive lists.
    const QByteArray &package = memberCountPass(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(floorLoad(openZip(package).get()));
}
BENCHMARK(BM_FloorMembers)->Arg(10)->Arg(1000)->Arg(100000);

// ---- heap held by open passes

size_t heapInUse()
{
    // uordblks counts the bytes in use in the heap arenas, hblkhd those in blocks that malloc
    // mapped separately. Large arrays may be served either way, so both are needed.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Heap that `count` loads of the typical pass hold while all of them stay open. The package
// bytes are shared with the caller's array, so this is what each open pass adds to them.
template<typename Load>
void heapHeld(benchmark::State &state, Load load)
{
    const QByteArray &package = Fixtures::typicalPass();
    const auto count = size_t(state.range(0));
    {
        auto warmUp = load(package);
    } // first-use allocations of Qt, libzip and the library
    double perPass = 0;
    for (auto _ : state) {
        std::vector<decltype(load(package))> passes;
        // Reserved before the first reading, so the vector's own storage does not count as heap
        // held by the loads.
        passes.reserve(count);
        malloc_trim(0);
        const size_t before = heapInUse();
        for (size_t i = 0; i < count; ++i)
            passes.push_back(load(package));
        // Read while the vector still holds the loads. If 1000 loads add 5000000 bytes, the result
        // is 5000 per load.
        perPass = double(heapInUse() - before) / double(count);
    }
    state.counters["heap_bytes_per_pass"] = perPass;
    state.counters["package_bytes"] = double(package.size());
}

void BM_HeapPerPass(benchmark::State &state)
{
    heapHeld(state, [](const QByteArray &package) { return PassPointer(Pass::fromData(package)); });
}
// One load shows a single pass, 1000 give an average. Memory is measured and not time, so one
// iteration is enough.
BENCHMARK(BM_HeapPerPass)->Arg(1)->Arg(1000)->Iterations(1);

// The floor keeps the open archive and the parsed object, as a pass does.
void BM_FloorHeapPerPass(benchmark::State &state)
{
    heapHeld(state, [](const QByteArray &package) {
        ZipPointer zip = openZip(package);
        QJsonObject object = floorLoad(zip.get());
        return std::make_pair(std::move(zip), std::move(object));
    });
}
BENCHMARK(BM_FloorHeapPerPass)->Arg(1)->Arg(1000)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    // Fixes the default locale before a pass is loaded, so results do not depend on the locale of
    // the machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Handled before Initialize(), because the benchmark library does not know this option and
    // ReportUnrecognizedArguments() would reject it. Without a directory argc is 2, and the option
    // ends there as an error.
    if (argc == 3 && std::strcmp(argv[1], "--write-packages") == 0) {
        if (!Fixtures::writeAll(QString::fromLocal8Bit(argv[2]))) {
            std::fprintf(stderr, "cannot write the packages to %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
