#ifndef ZENTRIN_INFO_JSONREPORTWRITER_H
#define ZENTRIN_INFO_JSONREPORTWRITER_H

#include "reportwriter.h"

#include <QByteArray>

#include <cstdio>
#include <vector>

// The --json output, written as it comes, indented by four spaces like Qt's
// QJsonDocument::Indented. Strings escape the controls a terminal acts on (see jsonString()).
class JsonReportWriter : public ReportWriter
{
public:
    explicit JsonReportWriter(std::FILE *out);

    bool writesJson() const override { return true; }
    bool showsSummary() const override { return false; }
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
    struct Container
    {
        bool isArray;
        int count = 0;
    };

    // Starts the next value of the innermost container, with its key in an object.
    void startValue(const QString &key);
    void open(bool isArray);
    void close();
    void writeValue(const QJsonValue &value, int depth);
    void writeIndent(int depth);
    // Hands what is gathered to the stream: at the end of each pass, and whenever more
    // than a block has gathered.
    void flush();
    void flushWhenFull();

    std::FILE *m_out;
    QByteArray m_pending;
    bool m_started = false;
    bool m_arrayDocument = false;
    std::vector<Container> m_open;
};

#endif
