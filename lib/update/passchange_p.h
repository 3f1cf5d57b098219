/*
 * Holds the values behind a PassChange, with the reference count of QSharedData that lets copies
 * share one block.
 */
#ifndef ZENTRIN_PASSCHANGE_P_H
#define ZENTRIN_PASSCHANGE_P_H

#include <zentrin/passchange.h>

#include <QSharedData>

namespace Zentrin {

class PassChangePrivate : public QSharedData
{
public:
    PassChange::Kind kind = PassChange::FieldChanged;
    QString key;
    QString label;
    PassChange::Texts texts;
    PassChange::Texts displayStrings;
};

} // namespace Zentrin

#endif
