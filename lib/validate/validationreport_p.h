/*
 * Holds the list of findings behind a reference count that copies of a report share.
 */
#ifndef ZENTRIN_VALIDATIONREPORT_P_H
#define ZENTRIN_VALIDATIONREPORT_P_H

#include <zentrin/validationreport.h>

#include <QSharedData>

namespace Zentrin {

class ValidationReportPrivate : public QSharedData
{
public:
    QList<ValidationFinding> findings;
};

} // namespace Zentrin

#endif
