#ifndef ZENTRIN_VIEWER_VIEWERTRANSLATIONS_H
#define ZENTRIN_VIEWER_VIEWERTRANSLATIONS_H

#include <QLocale>

// Installs the viewer's own words in the locale's language (its Qt Linguist
// translations: de, es, fr, it, ja, zh_CN) into the application, replacing those
// installed before. False, and nothing installed, for English or a language without
// translations. The cards follow their own locale (PassCard.locale). GUI thread only.
bool installViewerTranslations(const QLocale &locale);

#endif
