#ifndef ZENTRIN_FIELD_P_H
#define ZENTRIN_FIELD_P_H

#include "pass_p.h"

namespace Zentrin {

class FieldPrivate : public PassBoundData
{
public:
    using PassBoundData::PassBoundData;
};

// The fields of one section of a style object, in file order; an element that is no
// object gives an empty field.
QList<Field> readSection(const Pass *pass, const QJsonObject &passTypeObject, const char *section);

} // namespace Zentrin

#endif
