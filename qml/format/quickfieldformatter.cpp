/*
 * Puts a Zentrin::FieldFormatter within reach of QML bindings. A setter that gets a new value
 * stores it, emits the property's own signal and then calls changed(), which raises the revision
 * that bindings read to be evaluated again. The text functions forward to the formatter and change
 * no state; those that take a pass check it for null first.
 */
#include "quickfieldformatter.h"

#include <zentrin/beacon.h>

#include <QTimeZone>

using Zentrin::FieldFormatter;

QuickFieldFormatter::QuickFieldFormatter(QObject *parent)
    : QObject(parent)
{ }

QLocale QuickFieldFormatter::locale() const
{
    return m_formatter.locale();
}

void QuickFieldFormatter::setLocale(const QLocale &locale)
{
    if (locale == m_formatter.locale())
        return;
    m_formatter.setLocale(locale);
    Q_EMIT localeChanged();
    changed();
}

QString QuickFieldFormatter::timeZone() const
{
    return m_timeZone;
}

void QuickFieldFormatter::setTimeZone(const QString &zone)
{
    if (zone == m_timeZone)
        return;
    m_timeZone = zone;
    const QByteArray id = zone.toUtf8();
    // A name the system knows, such as "Europe/Berlin", becomes that zone; another gives an
    // invalid QTimeZone, while m_timeZone keeps the name as it was written.
    m_formatter.setTimeZone(QTimeZone::isTimeZoneIdAvailable(id) ? QTimeZone(id) : QTimeZone());
    Q_EMIT timeZoneChanged();
    changed();
}

QDateTime QuickFieldFormatter::referenceTime() const
{
    return m_formatter.referenceTime();
}

void QuickFieldFormatter::setReferenceTime(const QDateTime &time)
{
    // Validity is compared as well, so that a switch between a fixed time and "the time of each
    // call" counts as a change.
    if (time == m_formatter.referenceTime() && time.isValid() == m_formatter.referenceTime().isValid())
        return;
    m_formatter.setReferenceTime(time);
    Q_EMIT referenceTimeChanged();
    changed();
}

int QuickFieldFormatter::revision() const
{
    return m_revision;
}

void QuickFieldFormatter::changed()
{
    // Raised before the signal, so that bindings it wakes read the new count: a new locale and
    // then a new zone take it from 0 to 2.
    ++m_revision;
    Q_EMIT revisionChanged();
}

QString QuickFieldFormatter::text(const Zentrin::Field &field) const
{
    return m_formatter.text(field);
}

QString QuickFieldFormatter::richText(const Zentrin::Field &field) const
{
    return m_formatter.richText(field, FieldFormatter::Side::Front);
}

QString QuickFieldFormatter::backRichText(const Zentrin::Field &field) const
{
    return m_formatter.richText(field, FieldFormatter::Side::Back);
}

QString QuickFieldFormatter::passText(Zentrin::Pass *pass, FieldFormatter::PassText which) const
{
    return pass ? m_formatter.passText(*pass, which) : QString();
}

QString QuickFieldFormatter::organizationName(Zentrin::Pass *pass) const
{
    return passText(pass, FieldFormatter::PassText::OrganizationName);
}

QString QuickFieldFormatter::description(Zentrin::Pass *pass) const
{
    return passText(pass, FieldFormatter::PassText::Description);
}

QString QuickFieldFormatter::logoText(Zentrin::Pass *pass) const
{
    return passText(pass, FieldFormatter::PassText::LogoText);
}

QString QuickFieldFormatter::eventLogoText(Zentrin::Pass *pass) const
{
    return passText(pass, FieldFormatter::PassText::EventLogoText);
}

QString QuickFieldFormatter::relevantText(Zentrin::Pass *pass, const Zentrin::Location &location) const
{
    return pass ? m_formatter.relevantText(*pass, location) : QString();
}

QStringList QuickFieldFormatter::beaconRelevantTexts(Zentrin::Pass *pass) const
{
    QStringList texts;
    if (pass) {
        const QList<Zentrin::Beacon> beacons = pass->beacons();
        // first() must not be asked for more than the list holds, hence the smaller count: 3
        // beacons give 3 texts, 70 give 64.
        for (const Zentrin::Beacon &beacon : beacons.first(qMin<qsizetype>(beacons.size(), maximumBeaconTexts)))
            texts.append(m_formatter.relevantText(*pass, beacon));
    }
    return texts;
}

QString QuickFieldFormatter::dateText(const QDateTime &date, DateStyle dateStyle, DateStyle timeStyle) const
{
    // The casts below go by number, so both enumerations need the same order; the check compares
    // their ends, here 0 and 5.
    static_assert(int(Unspecified) == int(Zentrin::FieldStyle::DateStyle::Unspecified)
                      && int(Full) == int(Zentrin::FieldStyle::DateStyle::Full),
                  "the enumerators stand in the order of FieldStyle::DateStyle's");
    return m_formatter.dateTimeText(date, Zentrin::FieldStyle::DateStyle(dateStyle),
                                    Zentrin::FieldStyle::DateStyle(timeStyle));
}
