#ifndef ZENTRIN_INFO_REPORTWRITER_H
#define ZENTRIN_INFO_REPORTWRITER_H

#include <QJsonValue>
#include <QList>
#include <QString>

// One line of the readable summary: a label indented by `depth` steps, and its value
// from the value column on. A line without a value shows its label alone.
struct SummaryLine
{
    int depth = 1;
    QString label;
    QString value;
};
using SummaryLines = QList<SummaryLine>;

// Where the inspector writes its reports, as it produces them: each member is written
// and forgotten before the next one is made, so that memory stays at the size of one
// member (one field, one barcode) however large the pass. Every member comes in both
// forms, its JSON value and its summary lines; each writer uses the one it prints.
//
// The calls of one run: startDocument() before the first pass, then per pass
// beginPass(), members, endPass(), and finish() at the end.
class ReportWriter
{
public:
    virtual ~ReportWriter() = default;

    // `severalPasses`: the JSON document is an array of reports rather than one report.
    // Only the first call counts.
    virtual void startDocument(bool severalPasses) = 0;
    // `title` heads the summary.
    virtual void beginPass(const QString &title) = 0;
    virtual void endPass() = 0;

    // A member that is written at once.
    virtual void member(const QString &key, const QJsonValue &value, const SummaryLines &lines) = 0;
    // A JSON object member whose members follow; the summary shows nothing for it.
    virtual void beginObject(const QString &key) = 0;
    virtual void endObject() = 0;
    // A JSON array member whose elements follow. The summary shows `heading` above the
    // first element (nothing when its label is empty), or `whenEmpty` if none comes.
    virtual void beginArray(const QString &key, const SummaryLine &heading, const SummaryLines &whenEmpty) = 0;
    virtual void element(const QJsonValue &value, const SummaryLines &lines) = 0;
    virtual void endArray() = 0;

    // After the last pass; the output is complete.
    virtual void finish() = 0;
};

#endif
