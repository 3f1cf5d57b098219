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

    // What the back shows: the back fields, then the additional information, of the
    // poster for a pass that asks for the poster's face, else of its style key.
    Q_INVOKABLE QList<Zentrin::Field> backSide(Zentrin::Pass *pass) const
    {
        if (!pass)
            return {};
        if (asksForPoster(pass)) {
            const Zentrin::PosterFields poster = pass->posterFields();
            return poster.backFields() + poster.additionalInfoFields();
        }
        return pass->backFields() + pass->additionalInfoFields();
    }

    // Whether the pass asks for the Poster Generic face; false for a null pass.
    Q_INVOKABLE bool asksForPoster(Zentrin::Pass *pass) const
    {
        return pass && pass->layout() == Zentrin::PassLayout::PosterGeneric;
    }

    // The poster's "header", "primary" or "footer" fields; empty for another name or a null pass.
    Q_INVOKABLE QList<Zentrin::Field> posterSection(Zentrin::Pass *pass, const QString &section) const
    {
        if (!pass)
            return {};
        const Zentrin::PosterFields poster = pass->posterFields();
        if (section == QLatin1String("header"))
            return poster.headerFields();
        if (section == QLatin1String("primary"))
            return poster.primaryFields();
        if (section == QLatin1String("footer"))
            return poster.footerFields();
        return {};
    }
};

#endif
