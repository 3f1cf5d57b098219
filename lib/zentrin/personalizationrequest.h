#ifndef ZENTRIN_PERSONALIZATIONREQUEST_H
#define ZENTRIN_PERSONALIZATIONREQUEST_H

#include <zentrin/zentrin_export.h>

#include <QExplicitlySharedDataPointer>
#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <QStringList>

namespace Zentrin {

class PersonalizationRequestPrivate;

/*!
    The rewards sign-up form a package asks for in its "personalization.json". An
    immutable, implicitly shared value, from Pass::personalization(); isPresent() is
    false for a package without that file, whose file is not a JSON object, or whose
    file is larger than 64 KiB (a real one holds a few hundred bytes).
*/
class ZENTRIN_EXPORT PersonalizationRequest
{
public:
    PersonalizationRequest();
    //! The request of a "personalization.json" object; a default-constructed one is not present.
    explicit PersonalizationRequest(const QJsonObject &object);
    //! Copies \a other; both share the same immutable data.
    PersonalizationRequest(const PersonalizationRequest &other);
    //! Moves \a other into a new object; \a other may only be assigned to or destroyed.
    PersonalizationRequest(PersonalizationRequest &&other) noexcept;
    //! Makes this value share the data of \a other.
    PersonalizationRequest &operator=(const PersonalizationRequest &other);
    //! Moves \a other into this object; \a other may only be assigned to or destroyed.
    PersonalizationRequest &operator=(PersonalizationRequest &&other) noexcept;
    //! Releases this value's share of the data.
    ~PersonalizationRequest();

    //! Exchanges this value with \a other; never fails.
    void swap(PersonalizationRequest &other) noexcept { d.swap(other.d); }

    //! Whether the pass carries a readable "personalization.json".
    bool isPresent() const;
    //! Such as "PKPassPersonalizationFieldName", as written.
    QStringList requiredFields() const;
    //! "description" as written: what the user is asked for; empty when absent.
    QString description() const;
    //! May hold HTML links; escape it before showing it as rich text.
    QString termsAndConditions() const;

private:
    QExplicitlySharedDataPointer<const PersonalizationRequestPrivate> d;
};

} // namespace Zentrin

Q_DECLARE_SHARED(Zentrin::PersonalizationRequest)

#endif
