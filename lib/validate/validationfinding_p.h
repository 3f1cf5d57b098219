/*
 * Holds the parts of a finding, with QSharedData supplying the reference count that lets copies
 * share them.
 */
#ifndef ZENTRIN_VALIDATIONFINDING_P_H
#define ZENTRIN_VALIDATIONFINDING_P_H

#include <zentrin/validationfinding.h>

#include <QSharedData>

namespace Zentrin {

class ValidationFindingPrivate : public QSharedData
{
public:
    ValidationFinding::Severity severity = ValidationFinding::Info;
    QString code;
    QString place;
    QString message;
};

} // namespace Zentrin

#endif
