/*
 * Turns two URLs into a validation report and a list model of its findings. Either setter returns
 * early for an equal value, else stores it, emits its own change signal and calls validate. That
 * replaces m_report, hands it to the model and emits validated last, so handlers of that signal
 * find counts and rows of the same report.
 */
#include "quickpassvalidation.h"

QuickPassValidation::QuickPassValidation(QObject *parent)
    : QObject(parent)
    , m_findings(new FindingListModel(this))
{ }

QuickPassValidation::~QuickPassValidation() = default;

void QuickPassValidation::setSource(const QUrl &source)
{
    if (source == m_source)
        return;
    m_source = source;
    Q_EMIT sourceChanged();
    validate();
}

void QuickPassValidation::setAnchors(const QUrl &anchors)
{
    if (anchors == m_anchors)
        return;
    m_anchors = anchors;
    // Anchors only add up, so a change starts from none.
    m_validator = Zentrin::PassValidator();
    if (anchors.isLocalFile())
        m_validator.addTrustAnchorsFromFile(anchors.toLocalFile());
    Q_EMIT anchorsChanged();
    validate();
}

void QuickPassValidation::validate()
{
    // Tested first because an empty URL is not a local file either: clearing the source would
    // otherwise give a package-unreadable error.
    if (m_source.isEmpty()) {
        m_report = Zentrin::ValidationReport();
    } else if (!m_source.isLocalFile()) {
        m_report = Zentrin::ValidationReport({ Zentrin::ValidationFinding(
            Zentrin::ValidationFinding::Error, QStringLiteral("package-unreadable"), QString(),
            QStringLiteral("%1 is not a local file").arg(m_source.toDisplayString())) });
    } else {
        m_report = m_validator.validateFile(m_source.toLocalFile());
    }
    m_findings->setReport(m_report);
    Q_EMIT validated();
}
