/*
 * Writes the report as JSON text straight from the sequence of calls, without building a document
 * first. Text gathers in m_pending and goes to the stream in blocks, while m_open holds the
 * containers still open and so gives both the indentation and the need for a comma. Values pass
 * through startValue() for separator and key, then are either written whole or left open for later
 * calls. Each begin call needs its matching end call, since close() takes the innermost container
 * whatever it is. finish() comes last and closes the outer array when there is one.
 */
#include "jsonreportwriter.h"

#include "safetext.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The output is handed to the stream in blocks of about this size, not piece by piece.
constexpr qsizetype flushSize = 64 * 1024;

// Numbers as QJsonDocument writes them: whole numbers that a double holds exactly
// without a fraction, others in the shortest form that reads back the same.
QByteArray number(double value)
{
    // JSON has no infinity or NaN.
    if (!std::isfinite(value))
        return "null";
    constexpr double exactLimit = 9007199254740992.0; // 2^53
    double integral = 0;
    // The limit also keeps the cast to qint64 in range: 3.0 gives 3, while 2.5 and 1e300 take the
    // shortest form below.
    if (std::modf(value, &integral) == 0.0 && std::fabs(value) < exactLimit)
        return QByteArray::number(qint64(value));
    return QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace

JsonReportWriter::JsonReportWriter(std::FILE *out)
    : m_out(out)
{
    // The size is checked before a value is added, so the buffer can pass flushSize; the second
    // half takes that excess without growing.
    m_pending.reserve(2 * flushSize);
}

void JsonReportWriter::startDocument(bool severalPasses)
{
    // Only the first call counts; another would open a second array inside the first.
    if (m_started)
        return;
    m_started = true;
    m_arrayDocument = severalPasses;
    if (m_arrayDocument)
        open(true);
}

void JsonReportWriter::beginPass(const QString &)
{
    startValue(QString());
    open(false);
}

void JsonReportWriter::endPass()
{
    close();
    // Empty only when the pass was the whole document; within an array the separator comes from
    // the next startValue() or from finish().
    if (m_open.empty())
        m_pending += '\n';
    flush();
}

void JsonReportWriter::member(const QString &key, const QJsonValue &value, const SummaryLines &)
{
    startValue(key);
    writeValue(value, int(m_open.size()));
}

void JsonReportWriter::member(const QString &key, const QString &text, const SummaryLines &)
{
    startValue(key);
    appendJsonString(m_pending, text);
}

void JsonReportWriter::beginObject(const QString &key)
{
    startValue(key);
    open(false);
}

void JsonReportWriter::endObject()
{
    close();
}

void JsonReportWriter::beginArray(const QString &key, const SummaryLine &, const SummaryLines &)
{
    startValue(key);
    open(true);
}

void JsonReportWriter::element(const QJsonValue &value, const SummaryLines &)
{
    startValue(QString());
    writeValue(value, int(m_open.size()));
}

void JsonReportWriter::element(const QString &text, const SummaryLines &)
{
    startValue(QString());
    appendJsonString(m_pending, text);
}

void JsonReportWriter::beginElement(const SummaryLines &)
{
    startValue(QString());
    open(false);
}

void JsonReportWriter::endElement()
{
    close();
}

void JsonReportWriter::endArray()
{
    close();
}

void JsonReportWriter::finish()
{
    if (m_arrayDocument) {
        close();
        m_pending += '\n';
    }
    flush();
    // flush() only hands the bytes to the stream; this empties the stream's own buffer.
    std::fflush(m_out);
}

void JsonReportWriter::startValue(const QString &key)
{
    // The outermost value has no separator, indentation or key.
    if (m_open.empty())
        return;
    flushWhenFull();
    Container &container = m_open.back();
    // The comma is written ahead of a later value, not after the earlier one, so the last never
    // has one trailing.
    m_pending += container.count++ > 0 ? ",\n" : "\n";
    writeIndent(int(m_open.size()));
    if (!container.isArray) {
        appendJsonString(m_pending, key);
        m_pending += ": ";
    }
}

void JsonReportWriter::open(bool isArray)
{
    m_pending += isArray ? '[' : '{';
    m_open.push_back({ isArray });
}

void JsonReportWriter::close()
{
    const bool isArray = m_open.back().isArray;
    // Popped before indenting, so the bracket lines up with the line that opened it: at two open
    // containers it gets four spaces.
    m_open.pop_back();
    m_pending += '\n';
    writeIndent(int(m_open.size()));
    m_pending += isArray ? ']' : '}';
}

void JsonReportWriter::writeValue(const QJsonValue &value, int depth)
{
    // Checked at each nested value too, so a large array or object leaves in blocks.
    flushWhenFull();
    switch (value.type()) {
    case QJsonValue::Bool:
        m_pending += value.toBool() ? "true" : "false";
        break;
    case QJsonValue::Double:
        m_pending += number(value.toDouble());
        break;
    case QJsonValue::String:
        appendJsonString(m_pending, value.toString());
        break;
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        m_pending += '[';
        for (qsizetype i = 0; i < array.size(); ++i) {
            m_pending += i > 0 ? ",\n" : "\n";
            writeIndent(depth + 1);
            writeValue(array.at(i), depth + 1);
        }
        m_pending += '\n';
        writeIndent(depth);
        m_pending += ']';
        break;
    }
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        m_pending += '{';
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            m_pending += it != object.constBegin() ? ",\n" : "\n";
            writeIndent(depth + 1);
            appendJsonString(m_pending, it.key());
            m_pending += ": ";
            writeValue(it.value(), depth + 1);
        }
        m_pending += '\n';
        writeIndent(depth);
        m_pending += '}';
        break;
    }
    // Null and undefined both land here, so a key already written still gets a value.
    default:
        m_pending += "null";
    }
}

void JsonReportWriter::writeIndent(int depth)
{
    constexpr qsizetype perLevel = 4;
    const qsizetype end = m_pending.size();
    m_pending.resize(end + depth * perLevel);
    std::memset(m_pending.data() + end, ' ', size_t(depth * perLevel));
}

void JsonReportWriter::flush()
{
    std::fwrite(m_pending.constData(), 1, size_t(m_pending.size()), m_out);
    m_pending.truncate(0); // keeps the room
}

void JsonReportWriter::flushWhenFull()
{
    if (m_pending.size() >= flushSize)
        flush();
}
