#ifndef ZENTRIN_INFO_VALIDATION_H
#define ZENTRIN_INFO_VALIDATION_H

#include <zentrin/passvalidator.h>

#include <QString>
#include <QStringList>

#include <cstdio>

// The --validate findings: each file a package, judged with the anchors of --anchors,
// printed as text grouped by severity or as one JSON array with an object per file.
class PassValidation
{
public:
    // False with a reason when the file holds no certificate.
    bool addTrustAnchors(const QString &fileName, QString *error);
    // Validates and prints every file; true when none has an error.
    bool run(const QStringList &fileNames, bool json, std::FILE *out) const;

private:
    Zentrin::PassValidator m_validator;
};

#endif
