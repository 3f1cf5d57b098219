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
// member (one field, one barcode) however large the pass. A member comes with its JSON
// value and its summary lines; each writer uses the one it prints, and a report may
// leave empty what writesJson() or showsSummary() says is not printed. The members of
// an object or element made member by member come in the order of their keys, as in a
// QJsonObject.
//
// The calls of one run: startDocument() before the first pass, then per pass
// beginPass(), members, endPass(), and finish() at the end.
class ReportWriter
{
public:
    virtual ~ReportWriter() = default;

    // Whether JSON values are printed; when not, the report may pass null ones.
    virtual bool writesJson() const = 0;
    // Whether summary lines are printed; when not, the report may pass none.
    virtual bool showsSummary() const = 0;

    // `severalPasses`: the JSON document is an array of reports rather than one report.
    // Only the first call counts.
    virtual void startDocument(bool severalPasses) = 0;
    // `title` heads the summary.
    virtual void beginPass(const QString &title) = 0;
    virtual void endPass() = 0;

    // A member that is written at once.
    virtual void member(const QString &key, const QJsonValue &value, const SummaryLines &lines) = 0;
    // The same for a string, which needs no QJsonValue made for it.
    virtual void member(const QString &key, const QString &text, const SummaryLines &lines) = 0;
    // A JSON object member whose members follow; the summary shows nothing for it.
    virtual void beginObject(const QString &key) = 0;
    virtual void endObject() = 0;
    // A JSON array member whose elements follow. The summary shows `heading` above the
    // first element (nothing when its label is empty), or `whenEmpty` if none comes.
    virtual void beginArray(const QString &key, const SummaryLine &heading, const SummaryLines &whenEmpty) = 0;
    virtual void element(const QJsonValue &value, const SummaryLines &lines) = 0;
    virtual void element(const QString &text, const SummaryLines &lines) = 0;
    // An element that is a JSON object whose members follow, up to endElement(); the
    // summary shows `lines` for it, as for element().
    virtual void beginElement(const SummaryLines &lines) = 0;
    virtual void endElement() = 0;
    virtual void endArray() = 0;

    // After the last pass; the output is complete.
    virtual void finish() = 0;
};

#endif
