#ifndef ZENTRIN_INFO_WORDING_H
#define ZENTRIN_INFO_WORDING_H

#include <QString>

// The inspector's own words in the summary, in German when German comes before
// English among the default locale's user-interface languages, else in English.
// `english` must be one of the phrases in wording.cpp; "%1" marks an argument.
QString wording(const char *english);

#endif
