#ifndef ZENTRIN_RELEVANTDATE_H
#define ZENTRIN_RELEVANTDATE_H

#include <zentrin/zentrin_export.h>

#include <QDateTime>
#include <QExplicitlySharedDataPointer>
#include <QJsonObject>
#include <QMetaType>

namespace Zentrin {

class RelevantDatePrivate;

/*!
    One entry of "relevantDates": a moment or a start-end interval during which the
    pass is relevant. An immutable, implicitly shared value, from Pass::relevantDates(),
    which gives only valid entries.

    Dates are read as ISO 8601 and also with the zone forms "-7:00" and "+0100".
*/
class ZENTRIN_EXPORT RelevantDate
{
public:
    RelevantDate();
    //! From one object of "pass.json".
    explicit RelevantDate(const QJsonObject &object);
    //! Copies \a other; both share the same immutable data.
    RelevantDate(const RelevantDate &other);
    //! Moves \a other into a new object; \a other may only be assigned to or destroyed.
    RelevantDate(RelevantDate &&other) noexcept;
    //! Makes this value share the data of \a other.
    RelevantDate &operator=(const RelevantDate &other);
    //! Moves \a other into this object; \a other may only be assigned to or destroyed.
    RelevantDate &operator=(RelevantDate &&other) noexcept;
    //! Releases this value's share of the data.
    ~RelevantDate();

    //! Exchanges this value with \a other; never fails.
    void swap(RelevantDate &other) noexcept { d.swap(other.d); }

    //! True for an entry with "startDate": an interval.
    bool isInterval() const;
    //! The moment of an entry of the other form ("date", or "relevantDate" as some
    //! generators write it); invalid for an interval.
    QDateTime date() const;
    //! The interval's ends; invalid for a moment.
    QDateTime startDate() const;
    //! See startDate().
    QDateTime endDate() const;
    //! A moment with a valid date, or an interval with both ends and its end not
    //! before its start.
    bool isValid() const;

private:
    QExplicitlySharedDataPointer<const RelevantDatePrivate> d;
};

} // namespace Zentrin

Q_DECLARE_SHARED(Zentrin::RelevantDate)

#endif
