#ifndef ZENTRIN_RELEVANCERULES_H
#define ZENTRIN_RELEVANCERULES_H

#include <zentrin/pass.h>
#include <zentrin/passrelevance.h>
#include <zentrin/zentrinrelevance_export.h>

#include <QDateTime>
#include <QGeoCoordinate>

#include <memory>

namespace Zentrin {

class FieldFormatter;
class RelevanceRulesPrivate;

/**
    Decides when and where a pass is relevant, as a wallet shows the right pass at the
    right moment, and says so in a PassRelevance.

    \code
    Zentrin::RelevanceRules rules;
    rules.setLeadTime(3 * 60 * 60); // a ticket shows three hours before its moment
    const Zentrin::PassRelevance now = rules.judge(*pass, QDateTime::currentDateTimeUtc());
    \endcode

    Time spans, from the first source the pass has: its "relevantDates" (an interval
    as written; a moment from leadTime() before it to trailTime() after it), else its
    "relevantDate" (a moment), else the event start (to its end, or a moment) of its
    semantics, else the departure of its semantics (a moment). Spans start at their
    start and end at their end, which no longer belongs to them.

    Places: its locations with coordinates, near within radius() of the position, and
    its beacons, listed but never near.

    A pass that is void, or whose expiration date has come, is never relevant. A pass
    with time spans and locations is relevant when both match; with only one of them,
    when that one matches. Coupons and store cards are not meant to have dates of
    their own: their dates only bound when a near place counts, and dates without
    locations never make them relevant. Without a position, places are not judged:
    time spans alone decide, and a pass that only places (or a coupon's or store
    card's dates) could make relevant is not relevant.

    Bad input (dates that do not read, coordinates out of range) counts as absent.
    At most maximumPlaces places are judged. A RelevanceRules is for one thread at a
    time; its answers are values for any thread.
*/
class ZENTRINRELEVANCE_EXPORT RelevanceRules
{
public:
    //! Places of one pass that are judged; later ones are ignored.
    static constexpr int maximumPlaces = 64;
    //! Seconds a single relevant moment is relevant ahead of it by default.
    static constexpr qint64 defaultLeadTime = 2 * 60 * 60;
    //! Seconds it stays relevant after it by default.
    static constexpr qint64 defaultTrailTime = 60 * 60;
    /** Metres within which a location counts as near when the pass gives no smaller
        "maxDistance". The format reference gives no figures; these are those of
        Apple's archived developer guide, which calls them approximate ("something
        like"): unconfirmed. Boarding passes and event tickets use the larger one. */
    static constexpr double wideRadius = 1000;
    //! The radius of coupons, store cards and generic passes (see wideRadius).
    static constexpr double narrowRadius = 100;

    //! Default lead and trail times and radii; a formatter in the default locale.
    RelevanceRules();
    //! Takes the settings and formatter of `other`.
    RelevanceRules(RelevanceRules &&other) noexcept;
    //! Takes the settings and formatter of `other`.
    RelevanceRules &operator=(RelevanceRules &&other) noexcept;
    //! Destroys the formatter it owns.
    ~RelevanceRules();

    //! Seconds before a single moment at which it becomes relevant; negative counts as 0.
    qint64 leadTime() const;
    //! Sets leadTime().
    void setLeadTime(qint64 seconds);
    //! Seconds after a single moment at which it stops being relevant; negative counts as 0.
    qint64 trailTime() const;
    //! Sets trailTime().
    void setTrailTime(qint64 seconds);

    //! The radius a style has when the pass gives none (wideRadius or narrowRadius
    //! unless set).
    double defaultRadius(Pass::Type type) const;
    //! Sets defaultRadius() of one style; a radius that is not positive is ignored.
    void setDefaultRadius(Pass::Type type, double metres);
    //! The radius of the pass's locations: its "maxDistance" when that is a positive
    //! number smaller than the style's default radius, else the default radius.
    double radius(const Pass &pass) const;

    //! The formatter the texts go through, owned by the rules; set its locale here.
    FieldFormatter &formatter();

    //! The pass at `time` (an invalid time stands for now) and `position` (invalid: none).
    PassRelevance judge(const Pass &pass, const QDateTime &time,
                        const QGeoCoordinate &position = QGeoCoordinate()) const;

private:
    std::unique_ptr<RelevanceRulesPrivate> d;
};

} // namespace Zentrin

#endif
