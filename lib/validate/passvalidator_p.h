/*
 * Holds what a PassValidator keeps between validations: the verifier with its trust anchors and
 * the reference time.
 */
#ifndef ZENTRIN_PASSVALIDATOR_P_H
#define ZENTRIN_PASSVALIDATOR_P_H

#include <zentrin/passvalidator.h>
#include <zentrin/passverifier.h>

namespace Zentrin {

class PassValidatorPrivate
{
public:
    ValidationReport validate(const QByteArray &package) const;

    PassVerifier verifier;
    QDateTime referenceTime;
};

} // namespace Zentrin

#endif
