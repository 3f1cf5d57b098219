#ifndef ZENTRIN_VIEW_CARDTRANSLATIONS_H
#define ZENTRIN_VIEW_CARDTRANSLATIONS_H

#include <QHash>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QTranslator>
#include <QtQml/qqml.h>

#include <memory>

// The card's own words ("EXPIRED") in the language of each card's locale, from the
// module's Qt Linguist translations, rather than in the application's language: a
// card shows its pass's labels in its locale's language as well. For the GUI thread.
class CardTranslations : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // Locales whose translator (or the lack of one) is kept.
    static constexpr qsizetype maximumLanguages = 32;

    using QObject::QObject;
    ~CardTranslations() override;

    // The text of that context (mark it with QT_TRANSLATE_NOOP where it is written)
    // in the locale's language; the text as it is when the module has no translation.
    Q_INVOKABLE QString translate(const QString &context, const QString &text, const QLocale &locale);

private:
    QHash<QString, std::shared_ptr<QTranslator>> m_translators;
};

#endif
