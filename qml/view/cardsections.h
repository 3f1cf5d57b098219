#ifndef ZENTRIN_VIEW_CARDSECTIONS_H
#define ZENTRIN_VIEW_CARDSECTIONS_H

#include <zentrin/field.h>
#include <zentrin/pass.h>

#include <QList>
#include <QObject>
#include <QtQml/qqml.h>

// The sections of a pass that the card shows beyond those that "ambrel.pkpass" reflects.
class CardSections : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The newer section of fields for the back; empty for a null pass.
    Q_INVOKABLE QList<Zentrin::Field> additionalInfoFields(Zentrin::Pass *pass) const
    {
        return pass ? pass->additionalInfoFields() : QList<Zentrin::Field>();
    }
};

#endif
