#ifndef ZENTRIN_FEATUREDACTION_H
#define ZENTRIN_FEATUREDACTION_H

#include <zentrin/zentrin_export.h>

#include <QExplicitlySharedDataPointer>
#include <QJsonObject>
#include <QMetaType>
#include <QString>

namespace Zentrin {

class FeaturedActionPrivate;

/*!
    An action card shown below a pass ("featuredActions"). An immutable, implicitly
    shared value, from Pass::featuredActions().
*/
class ZENTRIN_EXPORT FeaturedAction
{
public:
    FeaturedAction();
    //! From one object of "pass.json".
    explicit FeaturedAction(const QJsonObject &object);
    //! Copies \a other; both share the same immutable data.
    FeaturedAction(const FeaturedAction &other);
    //! Moves \a other into a new object; \a other may only be assigned to or destroyed.
    FeaturedAction(FeaturedAction &&other) noexcept;
    //! Makes this value share the data of \a other.
    FeaturedAction &operator=(const FeaturedAction &other);
    //! Moves \a other into this object; \a other may only be assigned to or destroyed.
    FeaturedAction &operator=(FeaturedAction &&other) noexcept;
    //! Releases this value's share of the data.
    ~FeaturedAction();

    //! Exchanges this value with \a other; never fails.
    void swap(FeaturedAction &other) noexcept { d.swap(other.d); }

    //! "identifier" as written; empty when absent or not a string.
    QString identifier() const;
    //! Such as "viewSchedule", "call", "addToBalance", as written.
    QString type() const;
    //! As written: samples give addresses without a scheme ("www.example.com/offers").
    QString url() const;
    //! "placeIdentifier" as written: the map place a "place" action shows (a MapKit
    //! Place ID); empty when absent or not a string.
    QString placeIdentifier() const;

private:
    QExplicitlySharedDataPointer<const FeaturedActionPrivate> d;
};

} // namespace Zentrin

Q_DECLARE_SHARED(Zentrin::FeaturedAction)

#endif
