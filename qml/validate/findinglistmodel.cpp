/*
 * Presents the findings of a report to item views as a flat list, one row per finding. setReport
 * takes the list out of the report inside a model reset, and data answers from that own list by
 * row and role, so the report need not outlive the call.
 */
#include "findinglistmodel.h"

using Zentrin::ValidationFinding;

FindingListModel::FindingListModel(QObject *parent)
    : QAbstractListModel(parent)
{ }

void FindingListModel::setReport(const Zentrin::ValidationReport &report)
{
    // Taken before the reset because count() reads m_findings. Replacing 3 findings by 3 others
    // resets the rows but sends no countChanged.
    const int before = count();
    beginResetModel();
    m_findings = report.findings();
    endResetModel();
    if (count() != before)
        Q_EMIT countChanged();
}

int FindingListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant FindingListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ValidationFinding &finding = m_findings.at(index.row());
    switch (role) {
    case SeverityRole:
        return int(finding.severity());
    case SeverityNameRole:
        return finding.severityName();
    case CodeRole:
        return finding.code();
    case PlaceRole:
        return finding.place();
    // A view that asks only for the display role gets the message.
    case Qt::DisplayRole:
    case MessageRole:
        return finding.message();
    default:
        break;
    }
    return {};
}

QHash<int, QByteArray> FindingListModel::roleNames() const
{
    return {
        { SeverityRole, "severity" }, { SeverityNameRole, "severityName" }, { CodeRole, "code" },
        { PlaceRole, "place" },       { MessageRole, "message" },
    };
}
