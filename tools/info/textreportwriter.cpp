/*
 * Prints the summary lines of a report to a C stream and ignores the JSON values and keys that
 * come with them. Members go straight to the output, but the heading of an array is held on a
 * stack until its first element arrives or the array ends. Arrays may therefore nest, and elements
 * belong to the innermost open one.
 */
#include "textreportwriter.h"

#include "safetext.h"

namespace {

const QString indentStep = QStringLiteral("  ");
// Values start in this column, whatever the depth of their label.
constexpr qsizetype valueColumn = 21;

QString lineText(const SummaryLine &line)
{
    static const QString continuation = QString(valueColumn, u' ') + QLatin1String("| ");
    const QString lead = indentStep.repeated(line.depth) + terminalText(line.label);
    if (line.value.isEmpty())
        return lead + u'\n';
    // "Update" at depth 1 takes 8 characters, is padded to 20, and the space puts the value at
    // offset 21. A longer label is not cut; it pushes its value to the right.
    return lead.leftJustified(valueColumn - 1) + u' ' + terminalText(line.value, continuation) + u'\n';
}

} // namespace

TextReportWriter::TextReportWriter(std::FILE *out)
    : m_out(out)
{ }

void TextReportWriter::startDocument(bool) { }

void TextReportWriter::beginPass(const QString &title)
{
    if (m_passes++ > 0)
        write(QStringLiteral("\n"));
    // Without a continuation, line breaks in the title are escaped, so it stays on one line.
    write(terminalText(title) + u'\n');
}

void TextReportWriter::endPass() { }

void TextReportWriter::member(const QString &, const QJsonValue &, const SummaryLines &lines)
{
    writeLines(lines);
}

void TextReportWriter::member(const QString &, const QString &, const SummaryLines &lines)
{
    writeLines(lines);
}

void TextReportWriter::beginObject(const QString &) { }

void TextReportWriter::endObject() { }

void TextReportWriter::beginArray(const QString &, const SummaryLine &heading, const SummaryLines &whenEmpty)
{
    m_arrays.push_back({ heading, whenEmpty });
}

void TextReportWriter::element(const QJsonValue &, const SummaryLines &lines)
{
    beginElement(lines);
}

void TextReportWriter::element(const QString &, const SummaryLines &lines)
{
    beginElement(lines);
}

void TextReportWriter::beginElement(const SummaryLines &lines)
{
    // Needs an open array, as back() on an empty stack is undefined.
    OpenArray &array = m_arrays.back();
    if (!array.hasElements && !array.heading.label.isEmpty())
        writeLines({ array.heading });
    array.hasElements = true;
    writeLines(lines);
}

void TextReportWriter::endElement() { }

void TextReportWriter::endArray()
{
    // The heading was not printed in this case, so whenEmpty has to carry its own label.
    if (!m_arrays.back().hasElements)
        writeLines(m_arrays.back().whenEmpty);
    m_arrays.pop_back();
}

void TextReportWriter::finish()
{
    std::fflush(m_out);
}

void TextReportWriter::write(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), m_out);
}

void TextReportWriter::writeLines(const SummaryLines &lines)
{
    for (const SummaryLine &line : lines)
        write(lineText(line));
}
