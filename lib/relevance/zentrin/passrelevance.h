#ifndef ZENTRIN_PASSRELEVANCE_H
#define ZENTRIN_PASSRELEVANCE_H

#include <zentrin/relevantplace.h>
#include <zentrin/zentrinrelevance_export.h>

#include <QDateTime>
#include <QExplicitlySharedDataPointer>
#include <QGeoCoordinate>
#include <QList>
#include <QMetaType>
#include <QString>

namespace Zentrin {

class PassRelevancePrivate;

/**
    Whether a pass is relevant at one moment (and, given one, at one position), why,
    until when, and when that next changes: the answer of RelevanceRules::judge().
    An immutable, implicitly shared value that keeps nothing of the pass alive; any
    thread.

    \code
    Zentrin::RelevanceRules rules;
    const Zentrin::PassRelevance relevance = rules.judge(*pass, QDateTime::currentDateTimeUtc(), here);
    if (relevance.isRelevant())
        showReminder(relevance.text(), relevance.until());
    \endcode
*/
class ZENTRINRELEVANCE_EXPORT PassRelevance
{
    Q_GADGET

public:
    /** What decides the answer. For a relevant pass: the kind of time span it is in
        (when its time and a place both had to match, the time's), or Location when a
        near place alone makes it relevant. For another pass: Voided, Expired, or None. */
    enum Reason {
        None, //!< Nothing makes the pass relevant now.
        RelevantInterval, //!< An interval of "relevantDates".
        RelevantDate, //!< Around a relevant moment ("relevantDates" entry or "relevantDate").
        EventDate, //!< Around the event of its semantics.
        Departure, //!< Around the departure of its semantics.
        Location, //!< Near one of its locations.
        Expired, //!< Its expiration date has passed.
        Voided, //!< It is void.
    };
    Q_ENUM(Reason)

    //! Not relevant, for no reason, with nothing ahead.
    PassRelevance();
    //! Copies share the private data.
    PassRelevance(const PassRelevance &other);
    //! Leaves `other` fit only for assignment and destruction.
    PassRelevance(PassRelevance &&other) noexcept;
    //! Shares `other`'s data.
    PassRelevance &operator=(const PassRelevance &other);
    //! Takes `other`'s data.
    PassRelevance &operator=(PassRelevance &&other) noexcept;
    //! Releases the shared data.
    ~PassRelevance();
    //! Exchanges the data of two answers.
    void swap(PassRelevance &other) noexcept { d.swap(other.d); }

    //! The moment judged.
    QDateTime time() const;
    //! The position judged; invalid when none was given.
    QGeoCoordinate position() const;
    //! True when the pass is relevant at time() (and position()).
    bool isRelevant() const;
    //! Why, see Reason.
    Reason reason() const;
    //! For a relevant pass the moment it stops being relevant unless the position
    //! changes; invalid when no moment ends it (a near place of a pass without expiry)
    //! and for a pass that is not relevant.
    QDateTime until() const;
    //! The first moment after time() at which isRelevant() changes, the position held;
    //! invalid when it never does.
    QDateTime nextChange() const;
    //! The nearest near location, or a default place (not near) when none is near.
    RelevantPlace nearestPlace() const;
    //! Every location of the pass that has coordinates and every beacon, in the pass's
    //! order, locations first.
    QList<RelevantPlace> places() const;
    //! The text to show: the nearest near location's text, else the pass's
    //! description, both through the pass's catalog; plain text, not escaped.
    QString text() const;

    //! For RelevanceRules, which fills in the private record.
    explicit PassRelevance(PassRelevancePrivate *data);

private:
    QExplicitlySharedDataPointer<const PassRelevancePrivate> d;
};

} // namespace Zentrin

Q_DECLARE_SHARED(Zentrin::PassRelevance)

#endif
