#ifndef ZENTRIN_LOCATION_H
#define ZENTRIN_LOCATION_H

#include <zentrin/zentrin_export.h>

#include <QExplicitlySharedDataPointer>
#include <QJsonObject>
#include <QMetaType>
#include <QString>

namespace Zentrin {

class LocationPrivate;

//! A place where a pass becomes relevant. An immutable, implicitly shared value.
//! Coordinates the pass does not give are NaN.
class ZENTRIN_EXPORT Location
{
    Q_GADGET
    Q_PROPERTY(double altitude READ altitude CONSTANT)
    Q_PROPERTY(double latitude READ latitude CONSTANT)
    Q_PROPERTY(double longitude READ longitude CONSTANT)
    Q_PROPERTY(QString relevantText READ relevantText CONSTANT)

public:
    Location();
    explicit Location(const QJsonObject &obj);
    //! Copies \a other; both share the same immutable data.
    Location(const Location &other);
    //! Moves \a other into a new object; \a other may only be assigned to or destroyed.
    Location(Location &&other) noexcept;
    //! Makes this value share the data of \a other.
    Location &operator=(const Location &other);
    //! Moves \a other into this object; \a other may only be assigned to or destroyed.
    Location &operator=(Location &&other) noexcept;
    //! Releases this value's share of the data.
    ~Location();

    //! Exchanges this value with \a other; never fails.
    void swap(Location &other) noexcept { d.swap(other.d); }

    double latitude() const;
    double longitude() const;
    double altitude() const;
    QString relevantText() const;

private:
    QExplicitlySharedDataPointer<const LocationPrivate> d;
};

} // namespace Zentrin

Q_DECLARE_SHARED(Zentrin::Location)

#endif
