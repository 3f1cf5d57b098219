#ifndef ZENTRIN_POSTERFIELDS_H
#define ZENTRIN_POSTERFIELDS_H

#include <zentrin/field.h>
#include <zentrin/zentrin_export.h>

#include <QExplicitlySharedDataPointer>
#include <QJsonObject>
#include <QList>
#include <QMetaType>

namespace Zentrin {

class PosterFieldsPrivate;
class Pass;

/*!
    The field sections of a pass's "posterGeneric" object, from Pass::posterFields().
    An immutable, implicitly shared value. Beside a classic style key the pass's own
    section accessors keep to that key; these read the poster's.

    \code
    const Zentrin::PosterFields poster = pass->posterFields();
    for (const Zentrin::Field &field : poster.primaryFields())
        qDebug() << field.label() << field.valueDisplayString();
    \endcode

    Every section is empty when the pass has no "posterGeneric" object; a section that
    is no array reads as empty, and elements that are no objects as empty fields, as
    in the pass's own sections. Its fields translate through the pass as the pass's own
    do, without keeping it alive. Use a value from one thread at a time.
*/
class ZENTRIN_EXPORT PosterFields
{
public:
    //! Sections all empty.
    PosterFields();
    //! From the "posterGeneric" object of `pass`'s "pass.json".
    PosterFields(const QJsonObject &posterObject, const Pass *pass);
    //! Copies share the record; a moved-from value reads as a default-constructed one.
    PosterFields(const PosterFields &other);
    //! Moves \a other into a new object; \a other may only be assigned to or destroyed.
    PosterFields(PosterFields &&other) noexcept;
    //! Makes this value share the data of \a other.
    PosterFields &operator=(const PosterFields &other);
    //! Moves \a other into this object; \a other may only be assigned to or destroyed.
    PosterFields &operator=(PosterFields &&other) noexcept;
    //! Releases this value's share of the data.
    ~PosterFields();

    //! Exchanges the records of two values.
    void swap(PosterFields &other) noexcept { d.swap(other.d); }

    //! "headerFields": the face shows one.
    QList<Field> headerFields() const;
    //! "primaryFields": the face shows up to four.
    QList<Field> primaryFields() const;
    //! "secondaryFields".
    QList<Field> secondaryFields() const;
    //! "auxiliaryFields".
    QList<Field> auxiliaryFields() const;
    //! "backFields": the details of the pass.
    QList<Field> backFields() const;
    //! "footerFields": the foot of the face.
    QList<Field> footerFields() const;
    //! "additionalInfoFields": the section below the pass.
    QList<Field> additionalInfoFields() const;

private:
    QExplicitlySharedDataPointer<const PosterFieldsPrivate> d;
};

} // namespace Zentrin

Q_DECLARE_SHARED(Zentrin::PosterFields)

#endif
