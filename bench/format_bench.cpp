// The formatter beside the load: every field of the typical pass as plain text, and
// its back fields also as rich text with their data detectors. "First call" makes a
// new formatter each time, so that it builds its ICU formatters from the locale's data
// (which ICU itself keeps in memory after the first); "warm" reuses one.
#include <zentrin/fieldformatter.h>
#include <zentrin/pass.h>

#include "fixtures.h"
#include "packagebuilder.h"

#include <QJsonArray>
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

// Back texts shaped to cost the most per character, and one of ordinary prose, at
// growing lengths: the time of a field should grow with its length, not faster.
enum class Shape { Ampersands, DigitRun, DigitGroups, ClosingParentheses, WebAddresses, MailAddresses, Prose };

QString shapedText(Shape shape, int length)
{
    const auto repeatedTo
        = [length](const QString &piece) { return piece.repeated(length / piece.size() + 1).left(length); };
    switch (shape) {
    case Shape::Ampersands:
        return QString(length, u'&');
    case Shape::DigitRun:
        return QString(length, u'7');
    case Shape::DigitGroups:
        return repeatedTo(QStringLiteral("Nr. 1234, "));
    case Shape::ClosingParentheses:
        return QStringLiteral("https://example.com/a") + QString(length - 21, u')');
    case Shape::WebAddresses:
        return repeatedTo(QStringLiteral("www.a.de "));
    case Shape::MailAddresses:
        return repeatedTo(QStringLiteral("a@b.de "));
    case Shape::Prose:
        return repeatedTo(
            QStringLiteral("Call 030 1234567 or see https://example.com/help for what the ticket covers. "));
    }
    return {};
}

// A pass whose back fields hold those texts: "attributedValue" for references, "value"
// for the rest, every data detector.
std::unique_ptr<Pass> passWithBackTexts(bool markup, const QStringList &texts)
{
    QJsonArray back;
    for (qsizetype i = 0; i < texts.size(); ++i)
        back.append(QJsonObject { { QStringLiteral("key"), QStringLiteral("b%1").arg(i) },
                                  { QLatin1String(markup ? "attributedValue" : "value"), texts.at(i) } });
    const QJsonObject json = PackageBuilder::passObject("generic", { { QStringLiteral("backFields"), back } });
    return std::unique_ptr<Pass>(Pass::fromData(PackageBuilder::package(json)));
}

// Every back field of the pass as rich text, by a new formatter each time: a formatter
// remembers what it found in the texts it saw last.
void formatBack(benchmark::State &state, const Pass &pass)
{
    const QList<Field> back = pass.backFields();
    qint64 characters = 0;
    for (const Field &field : back)
        characters += (field.rawAttributedValue().isString() ? field.rawAttributedValue() : field.rawValue())
                          .toString()
                          .size();
    for (auto _ : state) {
        const FieldFormatter formatter(QLocale(QLocale::German, QLocale::Germany));
        for (const Field &field : back)
            benchmark::DoNotOptimize(formatter.richText(field, FieldFormatter::Side::Back));
    }
    state.counters["characters"] = double(characters);
}

void BM_HostileBackText(benchmark::State &state)
{
    const auto shape = Shape(state.range(0));
    const std::unique_ptr<Pass> pass
        = passWithBackTexts(shape == Shape::Ampersands, { shapedText(shape, int(state.range(1))) });
    formatBack(state, *pass);
}
BENCHMARK(BM_HostileBackText)
    ->ArgsProduct({ benchmark::CreateDenseRange(0, int(Shape::Prose), 1), { 1000, 10000, 100000 } });

// Back fields of digits just under the card's cut, each its own: the cost of a pass
// grows with its fields.
void BM_DigitFields(benchmark::State &state)
{
    QStringList texts;
    for (int i = 0; i < state.range(0); ++i)
        texts.append(QString(9990 - 4, u'7') + QStringLiteral("%1").arg(i, 4, 10, QChar(u'0')));
    const std::unique_ptr<Pass> pass = passWithBackTexts(false, texts);
    formatBack(state, *pass);
}
BENCHMARK(BM_DigitFields)->Arg(2)->Arg(20)->Arg(200);

} // namespace
