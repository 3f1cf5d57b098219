#ifndef ZENTRIN_PASSCHANGES_P_H
#define ZENTRIN_PASSCHANGES_P_H

#include <zentrin/passchange.h>

#include <QList>

namespace Zentrin {

class Pass;

// What differs between a pass and its update, in the order UpdateResult::changes() documents.
QList<PassChange> passChanges(const Pass &old, const Pass &updated);

} // namespace Zentrin

#endif
