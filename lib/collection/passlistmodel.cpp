/*
 * Turns the passes of a collection into a flat, sorted list for Qt views and QML. The private
 * object owns one row object per pass, holding its sort key, its picture token and its last judged
 * relevance. Signals of the collection lead to inserting, removing, rebuilding or re-ranking rows,
 * while the clock timer re-ranks them when a date takes effect. Ranking has to come before
 * ordering, since the order is worked out from what ranking leaves in the rows. Pictures take a
 * separate path: a row hands out a URL with its token, and the static image lookup resolves that
 * token without a model instance.
 */
#include <zentrin/passlistmodel.h>

#include <zentrin/pass.h>
#include <zentrin/passcollection.h>
#include <zentrin/relevancerules.h>

#include "picturestore_p.h"
#include "relevance_p.h"

#include <QHash>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace Zentrin {

namespace {

// The clock is looked at again after this long at the latest, also when nothing is due.
constexpr qint64 longestWaitMilliseconds = 24 * 60 * 60 * 1000;

// Roles whose values depend on the reference time.
const QList<int> timeRoles
    = { PassListModel::RelevantDateRole, PassListModel::ExpiredRole, PassListModel::RelevantNowRole,
        PassListModel::RelevantTextRole, PassListModel::DistanceRole };

} // namespace

// What a row keeps of its pass: enough to sort without asking the pass again.
struct PassRow : PassSortKey
{
    // Registers the pictures for the lifetime of the row; the destructor takes the token back out
    // of the store.
    PassRow(Pass *p, const PictureSource &pictures, const QString &fileName)
        : PassSortKey(*p, fileName)
        , pass(p)
        , token(PictureStore::add(pictures))
    { }
    ~PassRow() { PictureStore::remove(token); }
    // A copy would share the token, and the first of the two destroyed would remove it for both.
    PassRow(const PassRow &) = delete;
    PassRow &operator=(const PassRow &) = delete;

    // Not owned by the row.
    Pass *pass;
    QString token;
    // At the time and position the row was last ranked.
    PassRelevance judged;
};

class PassListModelPrivate
{
public:
    explicit PassListModelPrivate(PassListModel *model)
        : q(model)
    {
        // Single shot, because the wait differs each time: timeMoved() ends in followClock(),
        // which works out the next one.
        clockTimer.setSingleShot(true);
        QObject::connect(&clockTimer, &QTimer::timeout, q, [this] { timeMoved(); });
    }

    // A valid reference time freezes the clock at that moment; an invalid one means the current
    // time.
    QDateTime now() const { return referenceTime.isValid() ? referenceTime : QDateTime::currentDateTimeUtc(); }
    void rank(PassRow &row, const QDateTime &time) const;
    void rankAll();
    void insert(const QList<Pass *> &passes);
    void removeRow(const Pass *pass);
    void relayout();
    void timeMoved();
    void followClock();
    void reset();

    PassListModel *q;
    // Becomes null by itself when the collection is destroyed, which reset() and rank() allow for.
    QPointer<PassCollection> collection;
    QList<QMetaObject::Connection> connections;
    QDateTime referenceTime;
    // Held by pointer so that a row keeps its address when the vector grows or is reordered; the
    // lookups below use that address as key.
    std::vector<std::unique_ptr<PassRow>> rows;
    QTimer clockTimer;
    RelevanceRules rules;
};

// Needs the steps in this order: the last one merges the relevance already in the row with the new
// judgement. Without a collection the position passed is an invalid coordinate.
void PassListModelPrivate::rank(PassRow &row, const QDateTime &time) const
{
    row.rankAt(time);
    row.judged = rules.judge(*row.pass, time, collection ? collection->position() : QGeoCoordinate());
    row.relevance = Relevance::of(row.relevance, row.judged);
}

void PassListModelPrivate::rankAll()
{
    // Read once, so that all rows are ranked for the same instant and compare consistently.
    const QDateTime time = now();
    for (const auto &row : rows)
        rank(*row, time);
}

// Adds rows for new passes with as little disturbance to views as possible: plain insertions where
// the held rows keep their sequence, otherwise an append followed by a layout change. The
// collection must be set, as it is dereferenced here.
void PassListModelPrivate::insert(const QList<Pass *> &passes)
{
    if (passes.isEmpty())
        return;
    const QDateTime time = now();
    std::vector<std::unique_ptr<PassRow>> fresh;
    for (Pass *pass : passes) {
        auto row = std::make_unique<PassRow>(pass, pictureSourceOf(*collection, pass), collection->fileName(pass));
        rank(*row, time);
        fresh.push_back(std::move(row));
    }
    std::vector<PassRow *> all;
    for (const auto &row : rows)
        all.push_back(row.get());
    for (const auto &row : fresh)
        all.push_back(row.get());
    const std::vector<PassRow *> target = inListOrder(all);

    // Leads from a row's address to its owning slot in fresh, so that ownership can be moved out
    // in target order.
    QHash<const PassRow *, std::unique_ptr<PassRow> *> newRows;
    for (auto &row : fresh)
        newRows.insert(row.get(), &row);
    // When the rows held keep their order, the new ones go straight to their places.
    size_t held = 0;
    // Walks the target, skipping new rows, and compares the rest with the held ones in turn. With
    // A, C held, the target A, B, C passes; C, B, A fails at its first element.
    bool keepsOrder = true;
    for (const PassRow *row : target) {
        if (!newRows.contains(row) && rows[held++].get() != row) {
            keepsOrder = false;
            break;
        }
    }
    if (keepsOrder) {
        // Inserts each run of neighbouring new rows in one go. Going from the front, everything
        // before i is already in its final place, so a target index is also a row index. With A, D
        // held and the target A, B, C, D, E, the runs are rows 1 to 2 and then row 4.
        for (size_t i = 0; i < target.size();) {
            size_t end = i;
            while (end < target.size() && newRows.contains(target[end]))
                ++end;
            if (end == i) {
                ++i;
                continue;
            }
            // Qt expects the last row inclusive, while end is one past the run.
            q->beginInsertRows({}, int(i), int(end - 1));
            std::vector<std::unique_ptr<PassRow>> run;
            for (size_t j = i; j < end; ++j)
                run.push_back(std::move(*newRows.value(target[j])));
            rows.insert(rows.begin() + qsizetype(i), std::make_move_iterator(run.begin()),
                        std::make_move_iterator(run.end()));
            q->endInsertRows();
            i = end;
        }
    } else {
        // Held rows have to move too, which an insertion cannot express. With 3 rows held and 2
        // new, rows 3 to 4 are announced, then relayout() sorts them all.
        const int first = int(rows.size());
        q->beginInsertRows({}, first, first + int(fresh.size()) - 1);
        std::move(fresh.begin(), fresh.end(), std::back_inserter(rows));
        q->endInsertRows();
        relayout();
    }
    Q_EMIT q->countChanged();
    followClock();
}

// Finds the row by pointer alone and does nothing for a pass without a row.
void PassListModelPrivate::removeRow(const Pass *pass)
{
    const auto it = std::find_if(rows.begin(), rows.end(), [pass](const auto &row) { return row->pass == pass; });
    if (it == rows.end())
        return;
    const int index = int(it - rows.begin());
    // Read before the erase, which destroys the row.
    const bool grouped = !(*it)->group.isEmpty();
    q->beginRemoveRows({}, index, index);
    rows.erase(it);
    q->endRemoveRows();
    Q_EMIT q->countChanged();
    // The stack may have lost its lead.
    if (grouped)
        relayout();
}

// Brings the rows into list order without resetting the model, so selections and other persistent
// indexes follow their passes. Does nothing, and emits nothing, when the order already holds.
void PassListModelPrivate::relayout()
{
    std::vector<PassRow *> current;
    for (const auto &row : rows)
        current.push_back(row.get());
    const std::vector<PassRow *> target = inListOrder(current);
    if (target == current)
        return;

    // Must precede reading the persistent indexes, since listeners may create theirs in answer to
    // this signal.
    Q_EMIT q->layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QHash<const PassRow *, int> newIndex;
    for (size_t i = 0; i < target.size(); ++i)
        newIndex.insert(target[i], int(i));
    const QModelIndexList before = q->persistentIndexList();
    QModelIndexList after;
    // Goes from old row number to row object to new number. When A, B, C becomes C, A, B, an index
    // on row 0 moves to row 1.
    for (const QModelIndex &index : before)
        after.append(q->index(newIndex.value(current[size_t(index.row())])));
    std::vector<std::unique_ptr<PassRow>> reordered(rows.size());
    for (auto &row : rows)
        reordered[size_t(newIndex.value(row.get()))] = std::move(row);
    rows = std::move(reordered);
    q->changePersistentIndexList(before, after);
    Q_EMIT q->layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Also runs when the position or the reference time changes, as ranking depends on these as well.
void PassListModelPrivate::timeMoved()
{
    rankAll();
    relayout();
    // Comes after the relayout, so that views read the new values at the final row numbers. An
    // empty list has no valid index to report.
    if (!rows.empty())
        Q_EMIT q->dataChanged(q->index(0), q->index(int(rows.size()) - 1), timeRoles);
    followClock();
}

// Sets the timer for the earliest change in any row, at most a day ahead. A change due in 90
// minutes gives 5,400,000 ms. With a fixed reference time the timer stays stopped.
void PassListModelPrivate::followClock()
{
    clockTimer.stop();
    if (referenceTime.isValid())
        return;
    const QDateTime time = now();
    qint64 wait = longestWaitMilliseconds;
    for (const auto &row : rows) {
        for (const QDateTime &next : { row->facts.nextChangeAfter(time), row->judged.nextChange() }) {
            if (next.isValid())
                wait = std::min(wait, time.msecsTo(next));
        }
    }
    // The floor of 1 ms covers a change less than a millisecond away or already past, which would
    // give zero or a negative wait.
    clockTimer.start(std::chrono::milliseconds(std::max<qint64>(wait, 1)));
}

// Rebuilds all rows between the reset signals, so they can be sorted without telling views of each
// move. Without a collection the list ends up empty.
void PassListModelPrivate::reset()
{
    q->beginResetModel();
    rows.clear();
    if (collection) {
        const QList<Pass *> passes = collection->passes();
        for (Pass *pass : passes)
            rows.push_back(std::make_unique<PassRow>(pass, pictureSourceOf(*collection, pass), collection->fileName(pass)));
        // Ranks before sorting, since freshly made rows have not been judged yet.
        rankAll();
        std::vector<PassRow *> order;
        for (const auto &row : rows)
            order.push_back(row.get());
        order = inListOrder(order);
        QHash<const PassRow *, size_t> position;
        for (size_t i = 0; i < order.size(); ++i)
            position.insert(order[i], i);
        std::vector<std::unique_ptr<PassRow>> reordered(rows.size());
        for (auto &row : rows)
            reordered[position.value(row.get())] = std::move(row);
        rows = std::move(reordered);
    }
    q->endResetModel();
    Q_EMIT q->countChanged();
    followClock();
}

const QString PassListModel::imageProviderId = QStringLiteral("zentrin-collection");

PassListModel::PassListModel(QObject *parent)
    : QAbstractListModel(parent)
    , d(std::make_unique<PassListModelPrivate>(this))
{ }

PassListModel::~PassListModel() = default;

PassCollection *PassListModel::collection() const
{
    return d->collection;
}

void PassListModel::setCollection(PassCollection *collection)
{
    if (collection == d->collection)
        return;
    // Otherwise the previous collection would go on changing rows that belong to the new one.
    for (const QMetaObject::Connection &connection : std::as_const(d->connections))
        disconnect(connection);
    d->connections.clear();
    d->collection = collection;
    if (collection) {
        // When destroyed() arrives the guarded pointer is already null, so reset() clears the rows
        // instead of reading a dying collection.
        d->connections = {
            connect(collection, &PassCollection::passesAdded, this,
                    [this](const QList<Pass *> &passes) { d->insert(passes); }),
            connect(collection, &PassCollection::passRemoved, this, [this](Pass *pass) { d->removeRow(pass); }),
            connect(collection, &QObject::destroyed, this, [this] { d->reset(); }),
            connect(collection, &PassCollection::positionChanged, this, [this] { d->timeMoved(); }),
        };
    }
    // Picks up the passes already held; the connections only bring later changes.
    d->reset();
    Q_EMIT collectionChanged();
}

QDateTime PassListModel::referenceTime() const
{
    return d->referenceTime;
}

void PassListModel::setReferenceTime(const QDateTime &time)
{
    // Validity is compared too, because it decides between a fixed time and the running clock.
    if (time == d->referenceTime && time.isValid() == d->referenceTime.isValid())
        return;
    d->referenceTime = time;
    // Rows are re-ranked before the signal, so its handlers see the new order. An invalid time
    // also restarts the clock timer here.
    d->timeMoved();
    Q_EMIT referenceTimeChanged();
}

void PassListModel::resetReferenceTime()
{
    setReferenceTime({});
}

Pass *PassListModel::passAt(int row) const
{
    return row >= 0 && size_t(row) < d->rows.size() ? d->rows[size_t(row)]->pass : nullptr;
}

// Rows have no children, so the list stays flat.
int PassListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(d->rows.size());
}

namespace {

// Builds the form that image() takes apart again: for a token T and the logo, the path is /T/logo
// under the provider's name as host.
QUrl pictureUrl(const PassRow &row, const char *baseName)
{
    QUrl url;
    url.setScheme(QStringLiteral("image"));
    url.setHost(PassListModel::imageProviderId);
    url.setPath(QLatin1Char('/') + row.token + QLatin1Char('/') + QLatin1String(baseName));
    return url;
}

QVariantList intervalList(const RelevanceFacts &facts)
{
    QVariantList list;
    for (const RelevanceInterval &interval : facts.intervals)
        list.append(QVariantMap { { QStringLiteral("startDate"), interval.start },
                                  { QStringLiteral("endDate"), interval.end } });
    return list;
}

} // namespace

QVariant PassListModel::data(const QModelIndex &index, int role) const
{
    // Rejects invalid, foreign and out-of-range indexes before the row number is used to access
    // the vector.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const PassRow &row = *d->rows[size_t(index.row())];
    const Pass &pass = *row.pass;
    switch (role) {
    case Qt::DisplayRole:
    case DescriptionRole:
        return pass.description();
    case PassRole:
        return QVariant::fromValue(row.pass);
    case TypeRole:
        return int(pass.type());
    case OrganizationNameRole:
        return pass.organizationName();
    case LogoTextRole:
        return pass.logoText();
    case BackgroundColorRole:
        return pass.backgroundColor();
    case ForegroundColorRole:
        return pass.foregroundColor();
    case LabelColorRole:
        return pass.labelColor();
    case RelevantDateRole:
        // Worked out at the moment of the call, as is the expired state, whereas relevantNow, its
        // text and the distance come from the last ranking.
        return row.facts.nextRelevanceAt(d->now());
    case RelevantDatesRole:
        return intervalList(row.facts);
    case ExpirationDateRole:
        return row.facts.expiration;
    case ExpiredRole:
        return row.facts.isExpiredAt(d->now());
    case VoidedRole:
        return row.facts.voided;
    case GroupingIdentifierRole:
        return pass.groupingIdentifier();
    case GroupRole:
        return row.group;
    case LogoSourceRole:
        return pass.hasLogo() ? pictureUrl(row, "logo") : QUrl();
    case IconSourceRole:
        return pass.hasIcon() ? pictureUrl(row, "icon") : QUrl();
    case FileNameRole:
        return d->collection ? d->collection->fileName(row.pass) : QString();
    case RelevantNowRole:
        return row.judged.isRelevant();
    case RelevantTextRole:
        return row.judged.text();
    case DistanceRole:
        // Not a number stands for no distance, as 0 would read as being on the spot.
        return row.relevance.rank == Relevance::Nearby ? row.relevance.metresAway : std::nan("");
    default:
        return {};
    }
}

QHash<int, QByteArray> PassListModel::roleNames() const
{
    // Replaces the base class's names instead of adding to them, so QML reaches the display text
    // as "description".
    return {
        { PassRole, "pass" },
        { TypeRole, "type" },
        { OrganizationNameRole, "organizationName" },
        { DescriptionRole, "description" },
        { LogoTextRole, "logoText" },
        { BackgroundColorRole, "backgroundColor" },
        { ForegroundColorRole, "foregroundColor" },
        { LabelColorRole, "labelColor" },
        { RelevantDateRole, "relevantDate" },
        { RelevantDatesRole, "relevantDates" },
        { ExpirationDateRole, "expirationDate" },
        { ExpiredRole, "expired" },
        { VoidedRole, "voided" },
        { GroupingIdentifierRole, "groupingIdentifier" },
        { GroupRole, "group" },
        { LogoSourceRole, "logoSource" },
        { IconSourceRole, "iconSource" },
        { FileNameRole, "fileName" },
        { RelevantNowRole, "relevantNow" },
        { RelevantTextRole, "relevantText" },
        { DistanceRole, "distance" },
    };
}

// Accepts exactly a token and a known picture name: T/logo passes, while T alone or T/logo/x gives
// a null image.
QImage PassListModel::image(const QString &id, unsigned int devicePixelRatio)
{
    static const QStringList pictureNames
        = { QStringLiteral("icon"),       QStringLiteral("logo"),   QStringLiteral("strip"),
            QStringLiteral("background"), QStringLiteral("footer"), QStringLiteral("thumbnail") };
    const QStringList parts = id.split(QLatin1Char('/'));
    if (parts.size() != 2 || !pictureNames.contains(parts.at(1)))
        return {};
    return PictureStore::picture(parts.at(0), parts.at(1), devicePixelRatio);
}

} // namespace Zentrin
