#ifndef ZENTRIN_PASSCHANGES_P_H
#define ZENTRIN_PASSCHANGES_P_H

#include <zentrin/passchange.h>

#include <QList>

namespace Zentrin {

class FieldFormatter;
class Pass;

// What differs between a pass and its update, in the order UpdateResult::changes()
// documents, with the formatter's texts beside the display strings.
QList<PassChange> passChanges(const Pass &old, const Pass &updated, const FieldFormatter &formatter);

} // namespace Zentrin

#endif
