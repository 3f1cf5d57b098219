/*
 * Keeps a catalog's language and messages together, reference-counted through QSharedData; default
 * construction leaves both empty, so each lookup yields its fallback.
 */
#ifndef ZENTRIN_PASSCATALOG_P_H
#define ZENTRIN_PASSCATALOG_P_H

#include <QSharedData>
#include <QString>

#include "stringstable_p.h"

namespace Zentrin {

class PassCatalogPrivate : public QSharedData
{
public:
    PassCatalogPrivate() = default;
    PassCatalogPrivate(const QString &l, const StringsTable &m)
        : language(l)
        , messages(m)
    { }

    QString language;
    StringsTable messages;
};

} // namespace Zentrin

#endif
