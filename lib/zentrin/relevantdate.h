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
    RelevantDate(const RelevantDate &other);
    RelevantDate(RelevantDate &&other) noexcept;
    RelevantDate &operator=(const RelevantDate &other);
    RelevantDate &operator=(RelevantDate &&other) noexcept;
    ~RelevantDate();

    void swap(RelevantDate &other) noexcept { d.swap(other.d); }

    //! True for an entry with "startDate": an interval.
    bool isInterval() const;
    //! The moment of an entry of the other form ("date", or "relevantDate" as some
    //! generators write it); invalid for an interval.
    QDateTime date() const;
    //! The interval's ends; invalid for a moment.
    QDateTime startDate() const;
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
