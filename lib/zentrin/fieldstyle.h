#ifndef ZENTRIN_FIELDSTYLE_H
#define ZENTRIN_FIELDSTYLE_H

#include <zentrin/zentrin_export.h>

#include <QExplicitlySharedDataPointer>
#include <QFlags>
#include <QJsonObject>
#include <QMetaType>
#include <QStringList>

namespace Zentrin {

class FieldStylePrivate;

/*!
    How a field asks for its value to be shown: date, time and number styles, the
    data detectors of back fields, and the row of an auxiliary field. An immutable,
    implicitly shared value, from Field::style().

    Style names a pass gives that are not known read as Unspecified.

    \code
    const Zentrin::FieldStyle style = field.style();
    if (style.isDate() && style.timeStyle() == Zentrin::FieldStyle::DateStyle::NoStyle)
        showDateOnly(field.value().toDateTime());
    \endcode
*/
class ZENTRIN_EXPORT FieldStyle
{
    Q_GADGET
    //! The dateStyle property for QML and the meta-object system: dateStyle(), constant.
    Q_PROPERTY(DateStyle dateStyle READ dateStyle CONSTANT)
    //! The timeStyle property for QML and the meta-object system: timeStyle(), constant.
    Q_PROPERTY(DateStyle timeStyle READ timeStyle CONSTANT)
    //! The numberStyle property for QML and the meta-object system: numberStyle(), constant.
    Q_PROPERTY(NumberStyle numberStyle READ numberStyle CONSTANT)
    //! The isRelative property for QML and the meta-object system: isRelative(), constant.
    Q_PROPERTY(bool isRelative READ isRelative CONSTANT)
    //! The ignoresTimeZone property for QML and the meta-object system: ignoresTimeZone(), constant.
    Q_PROPERTY(bool ignoresTimeZone READ ignoresTimeZone CONSTANT)
    //! The isDate property for QML and the meta-object system: isDate(), constant.
    Q_PROPERTY(bool isDate READ isDate CONSTANT)
    //! The dataDetectorTypes property for QML and the meta-object system: dataDetectorTypes(), constant.
    Q_PROPERTY(DataDetectors dataDetectorTypes READ dataDetectorTypes CONSTANT)
    //! The hasRow property for QML and the meta-object system: hasRow(), constant.
    Q_PROPERTY(bool hasRow READ hasRow CONSTANT)
    //! The row property for QML and the meta-object system: row(), constant.
    Q_PROPERTY(int row READ row CONSTANT)

public:
    //! Scoped, since both have an Unspecified: the key is absent or names no known
    //! style. NoStyle hides that part of a date.
    enum class DateStyle {
        Unspecified, //!< absent, or no known style
        NoStyle, //!< "PKDateStyleNone": that part is hidden
        Short, //!< "PKDateStyleShort"
        Medium, //!< "PKDateStyleMedium"
        Long, //!< "PKDateStyleLong"
        Full, //!< "PKDateStyleFull"
    };
    Q_ENUM(DateStyle)

    //! "numberStyle"; Unspecified when absent or an unknown name.
    enum class NumberStyle {
        Unspecified, //!< absent, or no known style
        Decimal, //!< "PKNumberStyleDecimal"
        Percent, //!< "PKNumberStylePercent": 0.25 is 25 %
        Scientific, //!< "PKNumberStyleScientific"
        SpellOut, //!< "PKNumberStyleSpellOut": the number in words
    };
    Q_ENUM(NumberStyle)

    //! One of "dataDetectorTypes": what a back field's text is searched for.
    enum DataDetector {
        PhoneNumber = 1, //!< "PKDataDetectorTypePhoneNumber"
        Link = 2, //!< "PKDataDetectorTypeLink": web and e-mail addresses
        Address = 4, //!< "PKDataDetectorTypeAddress"
        CalendarEvent = 8, //!< "PKDataDetectorTypeCalendarEvent"
    };
    //! A set of DataDetector values.
    Q_DECLARE_FLAGS(DataDetectors, DataDetector)
    Q_FLAG(DataDetectors)

    FieldStyle();
    //! The style keys of one field object of "pass.json".
    explicit FieldStyle(const QJsonObject &fieldObject);
    //! Copies \a other; both share the same immutable data.
    FieldStyle(const FieldStyle &other);
    //! Moves \a other into a new object; \a other may only be assigned to or destroyed.
    FieldStyle(FieldStyle &&other) noexcept;
    //! Makes this value share the data of \a other.
    FieldStyle &operator=(const FieldStyle &other);
    //! Moves \a other into this object; \a other may only be assigned to or destroyed.
    FieldStyle &operator=(FieldStyle &&other) noexcept;
    //! Releases this value's share of the data.
    ~FieldStyle();

    //! Exchanges this value with \a other; never fails.
    void swap(FieldStyle &other) noexcept { d.swap(other.d); }

    //! "dateStyle": how the date part of a value is shown.
    DateStyle dateStyle() const;
    //! "timeStyle": how the time part of a value is shown.
    DateStyle timeStyle() const;
    //! "numberStyle".
    NumberStyle numberStyle() const;
    //! "isRelative": a date shown relative to now; false when absent.
    bool isRelative() const;
    //! "ignoresTimeZone": a date shown at the wall-clock time it was written with; false when absent.
    bool ignoresTimeZone() const;
    //! True when any of "dateStyle", "timeStyle", "isRelative" or "ignoresTimeZone" is
    //! present: the value is meant as a date.
    bool isDate() const;
    //! All four detectors when the key is absent; none for an empty list or a value that
    //! is not a list. Unknown names are ignored.
    DataDetectors dataDetectorTypes() const;
    //! The names of the detectors in `detectors` ("PhoneNumber", "Link", "Address",
    //! "CalendarEvent"), in that order.
    static QStringList dataDetectorNames(DataDetectors detectors);
    //! Whether the field gives a "row" number, and that number (0 when it does not).
    bool hasRow() const;
    //! "row"; 0 when hasRow() is false.
    int row() const;

private:
    QExplicitlySharedDataPointer<const FieldStylePrivate> d;
};

} // namespace Zentrin

Q_DECLARE_OPERATORS_FOR_FLAGS(Zentrin::FieldStyle::DataDetectors)
Q_DECLARE_SHARED(Zentrin::FieldStyle)

#endif
