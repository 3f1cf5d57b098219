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
    //! The altitude property for QML and the meta-object system: altitude(), constant.
    Q_PROPERTY(double altitude READ altitude CONSTANT)
    //! The latitude property for QML and the meta-object system: latitude(), constant.
    Q_PROPERTY(double latitude READ latitude CONSTANT)
    //! The longitude property for QML and the meta-object system: longitude(), constant.
    Q_PROPERTY(double longitude READ longitude CONSTANT)
    //! The relevantText property for QML and the meta-object system: relevantText(), constant.
    Q_PROPERTY(QString relevantText READ relevantText CONSTANT)

public:
    Location();
    //! The location of one object of "pass.json".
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

    //! "latitude" in degrees; NaN when absent or not a number.
    double latitude() const;
    //! "longitude" in degrees; NaN when absent or not a number.
    double longitude() const;
    //! "altitude" in metres; NaN when absent or not a number.
    double altitude() const;
    //! "relevantText" as written (FieldFormatter::relevantText() translates it); empty when absent.
    QString relevantText() const;

private:
    QExplicitlySharedDataPointer<const LocationPrivate> d;
};

} // namespace Zentrin

Q_DECLARE_SHARED(Zentrin::Location)

#endif
