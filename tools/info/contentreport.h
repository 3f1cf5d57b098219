#ifndef ZENTRIN_INFO_CONTENTREPORT_H
#define ZENTRIN_INFO_CONTENTREPORT_H

#include "reportwriter.h"

#include <zentrin/pass.h>

#include <QJsonObject>

// What the report gives of a field beyond its texts: "style", "attributedValue" and
// "semantics" in JSON, and a line for each that the field has in the summary.
void addFieldContent(QJsonObject &object, SummaryLines &lines, const Zentrin::Field &field);

// The data of current passes beyond the specified keys: relevance dates and beacons,
// NFC (its message shown), semantic tags, links, appearance and the other newer keys.
void writeContentReport(const Zentrin::Pass &pass, ReportWriter &writer);

#endif
