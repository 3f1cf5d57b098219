#ifndef ZENTRIN_FIELDFORMATTER_H
#define ZENTRIN_FIELDFORMATTER_H

#include <zentrin/fieldstyle.h>
#include <zentrin/zentrinformat_export.h>

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

#include <memory>

namespace Zentrin {

class Beacon;
class Field;
class FieldFormatterPrivate;
class Location;
class Pass;
class UpcomingEvent;

/*!
    Gives the texts of a pass as Wallet shows them, in a locale and a time zone,
    beside the specified Field::valueDisplayString(). Dates, times, relative times,
    numbers, currencies and spelled-out numbers are ICU's (CLDR's) for the locale;
    phone numbers are found with libphonenumber.

    \code
    Zentrin::FieldFormatter formatter(QLocale(u"de_DE"_s));
    formatter.setTimeZone(QTimeZone("Europe/Berlin"));
    for (const Zentrin::Field &field : pass->backFields())
        label->setText(formatter.richText(field, Zentrin::FieldFormatter::Side::Back));
    \endcode

    - A value is a date when its field has "dateStyle", "timeStyle", "isRelative" or
      "ignoresTimeZone" and it reads as "YYYY-MM-DD[Thh:mm[:ss[.s]][zone]]" (a space
      may stand for "T"; zones "Z", "±hh:mm", "±h:mm", "±hhmm", "±hh"). Each style
      applies to its part; NoStyle hides it (both NoStyle: the value shows as
      nothing). When only one style is given the other part is hidden; when neither
      is, both are short. An instant is shown in timeZone(), or with
      "ignoresTimeZone" at the wall-clock time it was written with. A value without
      a zone is a wall-clock time, styled but not moved; a value without a time is
      shown without one. With "isRelative" a value within a day of referenceTime()
      reads as CLDR's "in 2 hours" / "5 minutes ago" / "now", else a date up to two
      days away as the locale's day word ("tomorrow") with the time, else as an
      absolute date. Other values, and styled ones that do not read as a date, are
      shown as written.
    - A number with "currencyCode" is an amount with that currency's digits (the
      currency wins over "numberStyle"); with "numberStyle" decimal, percent (0.25 is
      "25 %"), scientific or spelled out; otherwise written with the digits it has
      in the locale's symbols, without grouping.
    - "attributedValue" is read as HTML: `<a href>` with an http, https, mailto or
      tel target becomes a link, "<br>" a line break, other tags are dropped and
      character references (up to 10 characters between "&" and ";") decoded, in
      time linear in the value. A mailto link keeps only its first address and its
      "subject" (without control characters) and "body" fields; a tel link only its
      number (digits, a leading "+", spaces, "-", ".", "(" and ")"; parameters after
      ";" are dropped) and is no link when the number holds anything else ("*#21#").
      On the back, a "value" that holds an `<a href>` and has no "attributedValue"
      beside it is read the same way (older passes put their links there); text()
      and the front show it as written.
    - On back fields the data detectors the field asks for (all when it names none)
      turn phone numbers (read in the locale's region), web addresses ("http://…",
      "https://…", "www.…") and e-mail addresses in its text into links; the dates
      and numbers the formatter writes are not searched. Street addresses and
      calendar events are not detected. Detection costs a small constant per
      character: phone numbers are looked for in stretches of digits and separators
      of at most 64 characters, in the first 64 such stretches of a text, and
      addresses only up to the first maximumLinks.

    Every result holds at most maximumTextLength characters of text (longer text is
    cut and ends with "…") and maximumLinks links. Only the first maximumInputLength
    characters of a value are read (as markup, a tag the cut opens is dropped), and a
    value cut there ends with "…" too: the work and memory a field costs stay bounded
    however long its value is. ICU's formatters are built once
    per locale, style and zone and kept (a bounded number) while the locale stays.
    A formatter is for one thread at a time.
*/
class ZENTRINFORMAT_EXPORT FieldFormatter
{
public:
    //! Characters of a plain text result; the rich form escapes them and adds links.
    static constexpr int maximumTextLength = 16 * 1024;
    //! Characters of a value that are read: room for the text and for the markup,
    //! references and spaces that an attributedValue spends on it.
    static constexpr int maximumInputLength = 8 * maximumTextLength;
    //! Links in one value.
    static constexpr int maximumLinks = 32;
    //! Characters of a link target; longer targets stay text.
    static constexpr int maximumLinkLength = 2048;
    //! Characters of any richText() result.
    static constexpr int maximumRichTextLength = 6 * maximumTextLength + maximumLinks * (6 * maximumLinkLength + 16);

    //! Data detectors apply only to the back of a pass.
    enum class Side {
        //! The face of the card: values as written, no data detectors.
        Front,
        //! The back: phone numbers, web and e-mail addresses become links.
        Back,
    };

    //! The pass-level texts a pass translates through its catalog.
    enum class PassText {
        //! "organizationName".
        OrganizationName,
        //! "description".
        Description,
        //! "logoText".
        LogoText,
        //! The event ticket's "eventLogoText".
        EventLogoText,
    };

    //! The default locale (QLocale()), the system's time zone, the time of each call.
    FieldFormatter();
    //! Formats for \a locale, in the system's time zone, relative to the time of each call.
    explicit FieldFormatter(const QLocale &locale);
    //! Moves the settings and cached formatters of \a other into a new formatter; \a other
    //! may only be assigned to or destroyed.
    FieldFormatter(FieldFormatter &&other) noexcept;
    //! Moves the settings and cached formatters of \a other into this formatter.
    FieldFormatter &operator=(FieldFormatter &&other) noexcept;
    //! Frees the cached formatters.
    ~FieldFormatter();

    //! The locale that texts are written for.
    QLocale locale() const;
    //! Writes texts for \a locale from now on; the formatters cached for the old locale
    //! are dropped.
    void setLocale(const QLocale &locale);
    //! An invalid zone stands for the system's zone at the time of each call.
    QTimeZone timeZone() const;
    //! Shows instants in \a zone; an invalid zone stands for the system's.
    void setTimeZone(const QTimeZone &zone);
    //! What relative dates are relative to; invalid (the default) for the time of each call.
    QDateTime referenceTime() const;
    //! Makes relative dates relative to \a time; an invalid time for the time of each call.
    void setReferenceTime(const QDateTime &time);

    //! The field's value as plain text (show it as plain text, it is not escaped).
    QString text(const Field &field) const;
    //! The same as HTML for QML's Text (StyledText or RichText): the text escaped, its
    //! links as `<a href>`, line breaks as "<br>", and no other markup.
    QString richText(const Field &field, Side side = Side::Front) const;

    /**
        The field's change message with each "%@" replaced by text(field): what a
        notification of a changed field says, such as "Your balance is now €30.50"
        under en_US. Null when the field has no pass; the message alone when it has no
        "%@"; cut at maximumTextLength. Field::changeMessage() is the same message
        with the field's valueDisplayString().
    */
    QString changeMessage(const Field &field) const;
    /**
        An instant as a medium date and a short time of the locale, in timeZone():
        how change texts show a pass's dates. Empty for an invalid time.
    */
    QString dateTimeText(const QDateTime &instant) const;
    /**
        An instant in timeZone() with the locale's date and time styles, as a field
        with those "dateStyle" and "timeStyle" would show it: NoStyle hides a part,
        Unspecified hides it when the other part has a style and is Short when neither
        has one. For dates an application shows beside a pass's fields, such as the
        next relevant date of a list. Empty for an invalid time.
    */
    QString dateTimeText(const QDateTime &instant, FieldStyle::DateStyle dateStyle,
                         FieldStyle::DateStyle timeStyle) const;

    //! The text translated through the pass's catalog; empty when the pass has none.
    QString passText(const Pass &pass, PassText which) const;
    //! A location's relevant text, translated through the pass's catalog (a text
    //! without an entry stays as it is); empty when the location has none.
    QString relevantText(const Pass &pass, const Location &location) const;
    //! A beacon's relevant text, translated through the pass's catalog (a text
    //! without an entry stays as it is); empty when the beacon has none.
    QString relevantText(const Pass &pass, const Beacon &beacon) const;

    //! The start date of an upcoming event as plain text: in the zone its "timeZone"
    //! names (an IANA name), else in timeZone(); the locale's medium date and short
    //! time, or the date alone when the event ignores its time, lasts all day, or its
    //! time is not announced or not determined yet. Empty when the event has no date
    //! (Wallet shows it as to be determined). A zone name Qt does not know counts as none.
    QString eventDate(const UpcomingEvent &event) const;

private:
    std::unique_ptr<FieldFormatterPrivate> d;
};

} // namespace Zentrin

#endif
