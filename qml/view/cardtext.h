#ifndef ZENTRIN_VIEW_CARDTEXT_H
#define ZENTRIN_VIEW_CARDTEXT_H

#include <zentrin/field.h>

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

// The texts of a pass as the card shows them, cut at lengths that no real pass needs:
// a pass can hold megabytes in a label that many fields share, and laying that out
// would take gigabytes. A cut text ends with an ellipsis.
class CardText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int maximumLabelLength READ labelLength CONSTANT)
    Q_PROPERTY(int maximumValueLength READ valueLength CONSTANT)

public:
    // Labels, names and captions are a few words.
    static constexpr qsizetype maximumLabelLength = 500;
    // Values: the longest real ones are terms and conditions on the back.
    static constexpr qsizetype maximumValueLength = 10000;

    using QObject::QObject;

    int labelLength() const { return int(maximumLabelLength); }
    int valueLength() const { return int(maximumValueLength); }

    // The field's label, cut at maximumLabelLength.
    Q_INVOKABLE QString label(const Zentrin::Field &field) const;
    // Other texts of the pass: names and captions, and values formatted elsewhere.
    Q_INVOKABLE QString cutLabel(const QString &text) const { return cutAt(text, maximumLabelLength); }
    Q_INVOKABLE QString cutValue(const QString &text) const { return cutAt(text, maximumValueLength); }

    // The text cut at length characters, the last of them an ellipsis, without
    // splitting a surrogate pair.
    static QString cutAt(const QString &text, qsizetype length);
};

#endif
