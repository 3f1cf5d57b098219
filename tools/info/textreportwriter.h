#ifndef ZENTRIN_INFO_TEXTREPORTWRITER_H
#define ZENTRIN_INFO_TEXTREPORTWRITER_H

#include "reportwriter.h"

#include <cstdio>
#include <vector>

// The readable summary: labels in the first column, values from the 22nd on, every
// pass-provided text escaped for the terminal. A value's further lines start under
// the value with "| ", so that no text of a pass reads as a line of the inspector.
class TextReportWriter : public ReportWriter
{
public:
    explicit TextReportWriter(std::FILE *out);

    bool writesJson() const override { return false; }
    bool showsSummary() const override { return true; }
    void startDocument(bool severalPasses) override;
    void beginPass(const QString &title) override;
    void endPass() override;
    void member(const QString &key, const QJsonValue &value, const SummaryLines &lines) override;
    void member(const QString &key, const QString &text, const SummaryLines &lines) override;
    void beginObject(const QString &key) override;
    void endObject() override;
    void beginArray(const QString &key, const SummaryLine &heading, const SummaryLines &whenEmpty) override;
    void element(const QJsonValue &value, const SummaryLines &lines) override;
    void element(const QString &text, const SummaryLines &lines) override;
    void beginElement(const SummaryLines &lines) override;
    void endElement() override;
    void endArray() override;
    void finish() override;

private:
    struct OpenArray
    {
        SummaryLine heading;
        SummaryLines whenEmpty;
        bool hasElements = false;
    };

    void write(const QString &text);
    void writeLines(const SummaryLines &lines);

    std::FILE *m_out;
    int m_passes = 0;
    std::vector<OpenArray> m_arrays;
};

#endif
