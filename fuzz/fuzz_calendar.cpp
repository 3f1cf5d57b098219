// Reads the input as a pass.json: the pass's relevance at fixed moments and places, and
// its calendar event as iCalendar. Every answer must hold together (a next change lies
// ahead, a relevant pass has a reason), and every calendar line must stay folded and
// free of control characters.
#include <zentrin/calendarevent.h>
#include <zentrin/icalendarwriter.h>
#include <zentrin/pass.h>
#include <zentrin/passrelevance.h>
#include <zentrin/relevancerules.h>

#include "fuzzsupport.h"
#include "packagebuilder.h"

#include <memory>

using namespace Zentrin;

namespace {

void judgeAround(const RelevanceRules &rules, const Pass &pass)
{
    const QGeoCoordinate places[] = { QGeoCoordinate(), QGeoCoordinate(52.52, 13.41), QGeoCoordinate(0, 0) };
    for (int year : { 2012, 2025, 2030 }) {
        const QDateTime time(QDate(year, 6, 1), QTime(12, 0), Qt::UTC);
        for (const QGeoCoordinate &place : places) {
            const PassRelevance relevance = rules.judge(pass, time, place);
            const bool holds = (!relevance.nextChange().isValid() || relevance.nextChange() > time)
                && (!relevance.isRelevant() || relevance.reason() != PassRelevance::None)
                && relevance.places().size() <= RelevanceRules::maximumPlaces;
            if (!holds)
                __builtin_trap();
        }
    }
}

void checkCalendar(const QByteArray &calendar)
{
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < calendar.size(); ++i) {
        const char c = calendar.at(i);
        if (c == '\r') {
            if (i + 1 >= calendar.size() || calendar.at(i + 1) != '\n' || i - lineStart > 75)
                __builtin_trap();
            lineStart = i + 2;
            ++i;
        } else if ((uchar(c) < 0x20 && c != '\t') || c == 0x7f) {
            __builtin_trap();
        }
    }
    if (lineStart != calendar.size())
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::quietEnglishProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray package
        = PackageBuilder().addFile(QStringLiteral("pass.json"), FuzzSupport::bytes(data, size)).build();
    const std::unique_ptr<Pass> pass(Pass::fromData(package));
    if (!pass)
        return 0;
    static const RelevanceRules rules;
    judgeAround(rules, *pass);
    checkCalendar(ICalendarWriter({ CalendarEvent::fromPass(*pass) }).toByteArray());
    return 0;
}
