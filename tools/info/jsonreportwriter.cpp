#include "jsonreportwriter.h"

#include "safetext.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

// Numbers as QJsonDocument writes them: whole numbers that a double holds exactly
// without a fraction, others in the shortest form that reads back the same.
QByteArray number(double value)
{
    if (!std::isfinite(value))
        return "null";
    constexpr double exactLimit = 9007199254740992.0; // 2^53
    double integral = 0;
    if (std::modf(value, &integral) == 0.0 && std::fabs(value) < exactLimit)
        return QByteArray::number(qint64(value));
    return QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace

JsonReportWriter::JsonReportWriter(std::FILE *out)
    : m_out(out)
{ }

void JsonReportWriter::startDocument(bool severalPasses)
{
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
    if (m_open.empty())
        write("\n");
}

void JsonReportWriter::member(const QString &key, const QJsonValue &value, const SummaryLines &)
{
    startValue(key);
    writeValue(value, int(m_open.size()));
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

void JsonReportWriter::endArray()
{
    close();
}

void JsonReportWriter::finish()
{
    if (m_arrayDocument) {
        close();
        write("\n");
    }
    std::fflush(m_out);
}

void JsonReportWriter::startValue(const QString &key)
{
    if (m_open.empty())
        return;
    Container &container = m_open.back();
    write(container.count++ > 0 ? ",\n" : "\n");
    writeIndent(int(m_open.size()));
    if (!container.isArray) {
        write(jsonString(key));
        write(": ");
    }
}

void JsonReportWriter::open(bool isArray)
{
    write(isArray ? "[" : "{");
    m_open.push_back({ isArray });
}

void JsonReportWriter::close()
{
    const bool isArray = m_open.back().isArray;
    m_open.pop_back();
    write("\n");
    writeIndent(int(m_open.size()));
    write(isArray ? "]" : "}");
}

void JsonReportWriter::writeValue(const QJsonValue &value, int depth)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        write(value.toBool() ? "true" : "false");
        break;
    case QJsonValue::Double:
        write(number(value.toDouble()));
        break;
    case QJsonValue::String:
        write(jsonString(value.toString()));
        break;
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        write("[");
        for (qsizetype i = 0; i < array.size(); ++i) {
            write(i > 0 ? ",\n" : "\n");
            writeIndent(depth + 1);
            writeValue(array.at(i), depth + 1);
        }
        write("\n");
        writeIndent(depth);
        write("]");
        break;
    }
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        write("{");
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            write(it != object.constBegin() ? ",\n" : "\n");
            writeIndent(depth + 1);
            write(jsonString(it.key()));
            write(": ");
            writeValue(it.value(), depth + 1);
        }
        write("\n");
        writeIndent(depth);
        write("}");
        break;
    }
    default:
        write("null");
    }
}

void JsonReportWriter::write(const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), m_out);
}

void JsonReportWriter::write(const char *text)
{
    std::fputs(text, m_out);
}

void JsonReportWriter::writeIndent(int depth)
{
    static const char spaces[] = "                                "; // eight levels
    constexpr size_t perLevel = 4;
    size_t remaining = size_t(depth) * perLevel;
    while (remaining > 0) {
        const size_t chunk = std::min(remaining, sizeof(spaces) - 1);
        std::fwrite(spaces, 1, chunk, m_out);
        remaining -= chunk;
    }
}
