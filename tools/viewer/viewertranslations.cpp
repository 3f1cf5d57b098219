/*
 * Keeps at most one viewer translator installed, removing the old one before trying the next, so a
 * failed load leaves none.
 */
#include "viewertranslations.h"

#include <QCoreApplication>
#include <QTranslator>

#include <memory>

bool installViewerTranslations(const QLocale &locale)
{
    // QCoreApplication takes no ownership of translators, so this keeps the installed one alive
    // between calls.
    static std::unique_ptr<QTranslator> installed;
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    if (locale.language() == QLocale::English)
        return false;
    auto translator = std::make_unique<QTranslator>();
    // For de_AT, load() falls back from zentrin_viewer_de_AT to zentrin_viewer_de.
    if (!translator->load(locale, QStringLiteral("zentrin_viewer"), QStringLiteral("_"),
                          QStringLiteral(":/zentrin/viewer/i18n"))
        || !QCoreApplication::installTranslator(translator.get()))
        return false;
    installed = std::move(translator);
    return true;
}
