// The formatter beside the load: every field of the typical pass as plain text, and
// its back fields also as rich text with their data detectors. "First call" makes a
// new formatter each time, so that it builds its ICU formatters from the locale's data
// (which ICU itself keeps in memory after the first); "warm" reuses one.
#include <zentrin/fieldformatter.h>
#include <zentrin/pass.h>

#include "fixtures.h"

#include <QTimeZone>

#include <benchmark/benchmark.h>

#include <memory>

using namespace Zentrin;

namespace {

struct TypicalFields
{
    TypicalFields()
        : pass(Pass::fromData(Fixtures::typicalPass()))
        , all(pass->fields())
        , back(pass->backFields())
    { }

    std::unique_ptr<Pass> pass;
    QList<Field> all;
    QList<Field> back;
};

FieldFormatter berlinFormatter()
{
    FieldFormatter formatter(QLocale(QLocale::German, QLocale::Germany));
    formatter.setTimeZone(QTimeZone("Europe/Berlin"));
    return formatter;
}

void formatEveryField(const FieldFormatter &formatter, const TypicalFields &fields)
{
    for (const Field &field : fields.all)
        benchmark::DoNotOptimize(formatter.text(field));
    for (const Field &field : fields.back)
        benchmark::DoNotOptimize(formatter.richText(field, FieldFormatter::Side::Back));
}

void BM_FormatEveryFieldFirstCall(benchmark::State &state)
{
    const TypicalFields fields;
    for (auto _ : state)
        formatEveryField(berlinFormatter(), fields);
    state.counters["fields"] = double(fields.all.size());
}
BENCHMARK(BM_FormatEveryFieldFirstCall);

void BM_FormatEveryFieldWarm(benchmark::State &state)
{
    const TypicalFields fields;
    const FieldFormatter formatter = berlinFormatter();
    formatEveryField(formatter, fields);
    for (auto _ : state)
        formatEveryField(formatter, fields);
    state.counters["fields"] = double(fields.all.size());
}
BENCHMARK(BM_FormatEveryFieldWarm);

} // namespace
