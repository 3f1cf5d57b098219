/*
 * Looks a text up in the translator of a locale, which is loaded on first use and kept in
 * m_translators under the locale's name. A null pointer stands for a locale without a translator
 * and is kept too, so a failed load is not tried again for a kept locale.
 */
#include "cardtranslations.h"

namespace {

std::shared_ptr<QTranslator> translatorFor(const QLocale &locale)
{
    // English is the language the texts are written in.
    if (locale.language() == QLocale::English)
        return {};
    auto translator = std::make_shared<QTranslator>();
    if (!translator->load(locale, QStringLiteral("zentrin_view"), QStringLiteral("_"),
                          QStringLiteral(":/zentrin/view/i18n")))
        return {};
    return translator;
}

} // namespace

CardTranslations::~CardTranslations() = default;

QString CardTranslations::translate(const QString &context, const QString &text, const QLocale &locale)
{
    const QString name = locale.name();
    std::shared_ptr<QTranslator> translator;
    if (const auto found = m_translators.constFind(name); found != m_translators.cend()) {
        translator = *found;
    } else {
        translator = translatorFor(locale);
        // Nothing is evicted: once 32 locales are kept, a further one gets its translator loaded
        // anew on every call.
        if (m_translators.size() < maximumLanguages)
            m_translators.insert(name, translator);
    }
    if (!translator)
        return text;
    const QString translated = translator->translate(context.toUtf8().constData(), text.toUtf8().constData());
    return translated.isEmpty() ? text : translated;
}
