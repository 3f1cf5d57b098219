/*
 * Collects findings up to a fixed bound and gives the other checks their common tools: paths for
 * places, short quotations, type names, type tests and date reading. A check usually calls
 * expectType first and reads the member only when that returns true, since what is wrong with its
 * presence or type has then been reported. Everything passes through Findings::add, and take hands
 * over the result at the end.
 */
#include "checks_p.h"

#include <zentrin/passvalidator.h>

#include <QRegularExpression>
#include <QTimeZone>

namespace Zentrin {

void Findings::add(const Rule &rule, const QString &place, const QString &message)
{
    // Keeps one place free for the note that take adds. With a maximum of 100, say, 99 findings
    // are stored and later ones are only counted. The earliest findings survive, so the order in
    // which the checks run matters.
    if (m_findings.size() >= PassValidator::maximumFindings - 1) {
        ++m_dropped;
        return;
    }
    m_findings.append(ValidationFinding(rule.severity, QString::fromLatin1(rule.code), place, message));
}

QList<ValidationFinding> Findings::take()
{
    // The note stands for the whole package and so has no place. Appending directly avoids add,
    // which would count the note as dropped too.
    if (m_dropped > 0) {
        const Rule &rule = Rules::FindingsTruncated;
        m_findings.append(ValidationFinding(rule.severity, QString::fromLatin1(rule.code), QString(),
                                            QStringLiteral("%1 further findings are not listed").arg(m_dropped)));
        m_dropped = 0;
    }
    // Moves the list out and leaves an empty one. With the count reset as well, a second call
    // returns nothing.
    return std::exchange(m_findings, {});
}

QString memberPath(const QString &path, const QString &key)
{
    return path.isEmpty() ? key : path + u'.' + key;
}

QString elementPath(const QString &path, qsizetype index)
{
    return path + u'[' + QString::number(index) + u']';
}

QString quoted(const QString &text)
{
    // Counted in UTF-16 code units, without the quotation marks and the ellipsis.
    static constexpr qsizetype longest = 60;
    if (text.size() <= longest)
        return u'"' + text + u'"';
    qsizetype cut = longest;
    // A cut after a high surrogate would leave half a character. If the 60th unit is one, only 59
    // are kept.
    if (text.at(cut - 1).isHighSurrogate())
        --cut;
    return u'"' + text.left(cut) + QStringLiteral("\u2026\"");
}

QString jsonTypeName(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("a boolean");
    case QJsonValue::Double:
        return QStringLiteral("a number");
    case QJsonValue::String:
        return QStringLiteral("a string");
    case QJsonValue::Array:
        return QStringLiteral("an array");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("nothing");
}

// Returns false for a missing member, required or not, and for a wrong type. Callers need not tell
// these apart, as anything to report has been added. A JSON null counts as present with the wrong
// type.
bool expectType(const QJsonObject &object, const QString &path, const QString &key, QJsonValue::Type type,
                bool required, Findings &findings)
{
    const QJsonValue value = object.value(key);
    const QString place = memberPath(path, key);
    if (value.isUndefined()) {
        if (required)
            findings.add(Rules::KeyMissing, place, QStringLiteral("%1 is required but missing").arg(place));
        return false;
    }
    if (value.type() == type)
        return true;
    // QJsonValue(type) builds a default value of the wanted type just to get its name.
    findings.add(
        Rules::ValueType, place,
        QStringLiteral("%1 must be %2, not %3").arg(place, jsonTypeName(QJsonValue(type)), jsonTypeName(value)));
    return false;
}

DateForm dateForm(const QString &text, QDateTime *instant)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(\d{4})-(\d\d)-(\d\d)([T ])(\d\d):(\d\d)(?::(\d\d)(?:\.(\d+))?)?(?:(Z)|([+-])(\d{1,2})(:?)(\d\d)?)$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return DateForm::Invalid;
    // A group that took no part in the match is empty and reads as 0, so missing seconds and the
    // offset of "Z" need no case of their own.
    const auto number = [&](int group) { return match.capturedView(group).toInt(); };
    const QDate date(number(1), number(2), number(3));
    const QTime time(number(5), number(6), number(7));
    const int offsetHours = number(11);
    const int offsetMinutes = number(13);
    // The pattern checks digits only; QDate and QTime refuse values such as 2025-02-30 or 25:00.
    // This comes before *instant is written, so an Invalid text leaves it untouched.
    if (!date.isValid() || !time.isValid() || offsetHours > 14 || offsetMinutes > 59)
        return DateForm::Invalid;
    if (instant) {
        // The sign applies to hours and minutes together: "-03:30" gives -(3 * 3600 + 30 * 60) =
        // -12600 seconds.
        const int sign = match.capturedView(10) == u"-" ? -1 : 1;
        *instant = QDateTime(date, time, QTimeZone(sign * (offsetHours * 3600 + offsetMinutes * 60)));
    }
    const bool utc = match.capturedLength(9) > 0;
    // "+02:00" qualifies; "-7:00", "+0100" and "+02" each miss one of the three parts and make the
    // date Lenient.
    const bool colonOffset
        = match.capturedLength(11) == 2 && match.capturedLength(12) == 1 && match.capturedLength(13) == 2;
    return match.capturedView(4) == u"T" && (utc || colonOffset) ? DateForm::Strict : DateForm::Lenient;
}

void checkDate(const QJsonObject &object, const QString &path, const QString &key, Findings &findings,
               QDateTime *instant)
{
    // The date is optional here: a missing key gives no finding and leaves *instant as it was.
    if (!expectType(object, path, key, QJsonValue::String, false, findings))
        return;
    const QString place = memberPath(path, key);
    const QString text = object.value(key).toString();
    // A Lenient date is reported but still fills *instant, so the caller can go on comparing it.
    switch (dateForm(text, instant)) {
    case DateForm::Strict:
        break;
    case DateForm::Lenient:
        findings.add(Rules::DateLenient, place,
                     QStringLiteral("%1 is %2; Wallet expects the form 2025-06-01T19:30+02:00 (a \"T\", and \"Z\" "
                                    "or a zone of \u00b1hh:mm)")
                         .arg(place, quoted(text)));
        break;
    case DateForm::Invalid:
        findings.add(Rules::DateInvalid, place,
                     QStringLiteral("%1 is %2, not a date of the form 2025-06-01T19:30+02:00 with hours, minutes "
                                    "and a zone")
                         .arg(place, quoted(text)));
        break;
    }
}

} // namespace Zentrin
