#ifndef ZENTRIN_UPCOMINGEVENT_P_H
#define ZENTRIN_UPCOMINGEVENT_P_H

#include "jsonmembers_p.h"

#include <zentrin/pass.h>

#include <QPointer>

namespace Zentrin {

class UpcomingEventPrivate : public CatalogBoundData
{
public:
    UpcomingEventPrivate() = default;
    UpcomingEventPrivate(const QJsonObject &object, const PassCatalog &catalog, const Pass *p)
        : CatalogBoundData(object, catalog)
        , pass(p)
    { }

    // For the fields, which read through their pass while it lives.
    QPointer<const Pass> pass;
};

} // namespace Zentrin

#endif
