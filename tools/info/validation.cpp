/*
 * Validates package files against the loaded trust anchors and prints the findings as text or as
 * JSON. PassValidation::run takes the files in order, hands each report to jsonReport or
 * textReport and writes the bytes before turning to the next file. The enclosing array brackets
 * come from run, the objects inside from jsonReport. Anchors have to be added before run for its
 * verdicts to rest on them.
 */
#include "validation.h"

#include "certificatefiles.h"
#include "safetext.h"

using namespace Qt::StringLiterals;
using Zentrin::ValidationFinding;
using Zentrin::ValidationReport;

namespace {

void write(std::FILE *out, const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out);
}

QByteArray jsonReport(const QString &fileName, const ValidationReport &report)
{
    QByteArray json = "{\"file\": " + jsonString(fileName) + ", \"findings\": [";
    const QList<ValidationFinding> findings = report.findings();
    for (const ValidationFinding &finding : findings) {
        // Comparing addresses works because the list is const and the loop refers to its own
        // elements: the first finding opens without a comma, so two findings get one separator.
        json += &finding == &findings.first() ? "\n    " : ",\n    ";
        json += "{\"severity\": " + jsonString(finding.severityName()) + ", \"code\": " + jsonString(finding.code())
            + ", \"place\": " + jsonString(finding.place()) + ", \"message\": " + jsonString(finding.message()) + '}';
    }
    return json + (findings.isEmpty() ? "]}" : "\n  ]}");
}

QByteArray textReport(const QString &fileName, const ValidationReport &report)
{
    static constexpr std::pair<ValidationFinding::Severity, const char *> groups[] = {
        { ValidationFinding::Error, "Errors" },
        { ValidationFinding::Warning, "Warnings" },
        { ValidationFinding::Info, "Information" },
    };
    QString text = terminalText(fileName);
    if (report.isEmpty())
        return (text + u": no findings, ready to ship\n"_s).toUtf8();
    const auto counted
        = [&](ValidationFinding::Severity severity, const QString &one, const QString &several) -> QString {
        const qsizetype count = report.count(severity);
        return QString::number(count) + u' ' + (count == 1 ? one : several);
    };
    text += u": "_s + counted(ValidationFinding::Error, u"error"_s, u"errors"_s) + u", "_s
        + counted(ValidationFinding::Warning, u"warning"_s, u"warnings"_s) + u", "_s
        + counted(ValidationFinding::Info, u"note"_s, u"notes"_s) + u'\n';
    const QList<ValidationFinding> findings = report.findings();
    // The order of groups decides the order of output, so errors come first even if the report
    // lists a warning before them; within a group the report's order is kept.
    for (const auto &[severity, heading] : groups) {
        if (report.count(severity) == 0)
            continue;
        text += u"  "_s + QLatin1String(heading) + u'\n';
        for (const ValidationFinding &finding : findings) {
            if (finding.severity() != severity)
                continue;
            const QString place = finding.place().isEmpty() ? QString() : u" "_s + terminalText(finding.place());
            text += u"    "_s + finding.code() + place + u": "_s + terminalText(finding.message()) + u'\n';
        }
    }
    return text.toUtf8();
}

} // namespace

bool PassValidation::addTrustAnchors(const QString &fileName, QString *error)
{
    // The count decides: a file that adds no certificate is a failure and sets *error.
    if (m_validator.addTrustAnchorsFromFile(fileName) > 0)
        return true;
    *error = noCertificatesReason(fileName);
    return false;
}

bool PassValidation::run(const QStringList &fileNames, bool json, std::FILE *out) const
{
    bool noErrors = true;
    if (json)
        write(out, "[");
    for (const QString &fileName : fileNames) {
        const ValidationReport report = m_validator.validateFile(fileName);
        // One file with errors makes the result false for good, yet the loop goes on so that later
        // files are still reported.
        noErrors = noErrors && !report.hasErrors();
        if (json)
            write(out, (fileName == fileNames.first() ? "\n  " : ",\n  ") + jsonReport(fileName, report));
        else
            write(out, textReport(fileName, report));
    }
    if (json)
        write(out, "\n]\n");
    std::fflush(out);
    return noErrors;
}
