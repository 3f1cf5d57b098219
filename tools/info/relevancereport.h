#ifndef ZENTRIN_INFO_RELEVANCEREPORT_H
#define ZENTRIN_INFO_RELEVANCEREPORT_H

#include "reportwriter.h"

#include <zentrin/relevancerules.h>

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDateTime>
#include <QGeoCoordinate>

namespace Zentrin {
class Pass;
}

struct RelevanceOptions
{
    QCommandLineOption at;
    QCommandLineOption position;
};

// Each pass's relevance at --at (default now) and --position (default none), written
// into its report as "relevance", with ISO 8601 times in UTC.
class RelevanceReport
{
public:
    static RelevanceOptions addOptions(QCommandLineParser &parser);
    // False with a reason when --at or --position does not read.
    bool readCommandLine(const QCommandLineParser &parser, const RelevanceOptions &options, QString *error);

    void write(const Zentrin::Pass &pass, ReportWriter &writer) const;

private:
    Zentrin::RelevanceRules m_rules;
    QDateTime m_time;
    QGeoCoordinate m_position;
};

#endif
