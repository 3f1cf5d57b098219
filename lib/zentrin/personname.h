#ifndef ZENTRIN_PERSONNAME_H
#define ZENTRIN_PERSONNAME_H

#include <zentrin/zentrin_export.h>

#include <QExplicitlySharedDataPointer>
#include <QJsonObject>
#include <QMetaType>
#include <QString>

namespace Zentrin {

class PersonNamePrivate;

/*!
    The parts of a person's name from semantic tags ("passengerName"). An immutable,
    implicitly shared value; parts the pass does not give are empty.
*/
class ZENTRIN_EXPORT PersonName
{
public:
    PersonName();
    //! From one object of "pass.json".
    explicit PersonName(const QJsonObject &object);
    //! Copies \a other; both share the same immutable data.
    PersonName(const PersonName &other);
    //! Moves \a other into a new object; \a other may only be assigned to or destroyed.
    PersonName(PersonName &&other) noexcept;
    //! Makes this value share the data of \a other.
    PersonName &operator=(const PersonName &other);
    //! Moves \a other into this object; \a other may only be assigned to or destroyed.
    PersonName &operator=(PersonName &&other) noexcept;
    //! Releases this value's share of the data.
    ~PersonName();

    //! Exchanges this value with \a other; never fails.
    void swap(PersonName &other) noexcept { d.swap(other.d); }

    //! "givenName" as written; empty when absent.
    QString givenName() const;
    //! "familyName" as written; empty when absent.
    QString familyName() const;
    //! "middleName" as written; empty when absent.
    QString middleName() const;
    //! "namePrefix" as written; empty when absent.
    QString namePrefix() const;
    //! "nameSuffix" as written; empty when absent.
    QString nameSuffix() const;
    //! "nickname" as written; empty when absent.
    QString nickname() const;
    //! "phoneticRepresentation" as written; empty when absent.
    QString phoneticRepresentation() const;
    //! True when no part is given.
    bool isEmpty() const;

private:
    QExplicitlySharedDataPointer<const PersonNamePrivate> d;
};

} // namespace Zentrin

Q_DECLARE_SHARED(Zentrin::PersonName)

#endif
