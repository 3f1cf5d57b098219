#ifndef ZENTRIN_INFO_PASSREPORT_H
#define ZENTRIN_INFO_PASSREPORT_H

#include <zentrin/pass.h>

#include <QJsonObject>
#include <QString>

// Everything the inspector shows of a pass, as printed by --json. The
// authentication token is reported only as present or absent.
QJsonObject passReport(const Zentrin::Pass &pass);

// The report as readable text, under a title line.
QString reportText(const QString &title, const QJsonObject &report);

#endif
