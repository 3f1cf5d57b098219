/*
 * Keeps a language name beside its message table, keyed by the source text that
 * PassCatalog::translate() looks up.
 */
#ifndef ZENTRIN_PASSCATALOG_P_H
#define ZENTRIN_PASSCATALOG_P_H

#include <QHash>
#include <QSharedData>
#include <QString>

namespace Zentrin {

class PassCatalogPrivate : public QSharedData
{
public:
    PassCatalogPrivate(const QString &l, const QHash<QString, QString> &m)
        : language(l)
        , messages(m)
    { }

    QString language;
    QHash<QString, QString> messages;
};

} // namespace Zentrin

#endif
